#pragma once
// The shown page as a 320x200 ARGB image with the driver's arrow on top, kept from frame to
// frame: only the rows that changed since the last frame are converted again.
#include <cstdint>
#include <vector>

#include "machine/host/shown_frame.h"
#include "machine/pc/frame_image.h"

namespace machine {

class ShownImage {
 public:
  // Brings the image up to these planes and arrow; the rows that changed (none: the screen
  // shows them already).
  RowSet Update(const PlaneView& planes, const ArrowState& arrow);
  // The screen lost what it showed: the next Update changes every row.
  void Forget() { shown_.Forget(); }
  uint32_t* Pixels() { return image_.data(); }

 private:
  ShownFrame shown_;
  std::vector<uint32_t> image_ = std::vector<uint32_t>(kFramePixels);
};

}  // namespace machine
