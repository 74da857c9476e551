#pragma once
// Draws the shown page onto the web app's canvas as the window shows it: planes to colours, the
// driver's arrow on top, the picture scaled to a 4:3 rectangle of crisp blocks, letterboxed in
// black. Only the rows that changed are converted, and only the rectangles that changed are put
// onto the canvas.
#include <cstdint>
#include <vector>

#include "machine/host/picture_scale.h"
#include "machine/host/shown_image.h"
#include "machine/machine.h"

namespace machine {

class CanvasPresenter {
 public:
  // The canvas's size in device pixels; the next frame is drawn whole.
  void Resize(int width, int height);
  // Draws the frame unless the canvas already shows exactly it; says whether it drew.
  bool Present(const PlaneView& planes, const ArrowState& arrow);

 private:
  int width_ = 0;
  int height_ = 0;
  ShownImage image_;
  ScaledPicture scaled_;
  std::vector<uint32_t> rgba_ = std::vector<uint32_t>(kFramePixels);
  std::vector<uint32_t> canvas_;
};

}  // namespace machine
