#pragma once
// Pictures of the screen as PNG files, in the palette's colours: one writer for shots, frames,
// quortel-draw's pictures and icon and quortel-export's pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace exchange {

// A 320x200 image as the presenter builds it (0xAARRGGBB, row by row).
using Frame = std::vector<uint32_t>;

// Four planes, with the pointer's arrow drawn where the window would draw it when visible.
Frame FrameOf(const machine::PlaneView& planes, bool arrowVisible = false, int arrowX = 0,
              int arrowY = 0);
Frame PageFrame(int page);
// The display's visual page.
Frame VisualPageFrame();

enum class PngColours {
  Rgb,
  Rgba,     // opaque but for the transparent colour
  Palette,  // indexed in the 16 colours; every pixel of the part must be one of them
};

// The defaults give the whole frame as it is, in RGB.
struct PngOptions {
  // The part written: width x height pixels from (x, y) on, within the frame.
  int x = 0;
  int y = 0;
  int width = machine::kPageWidth;
  int height = machine::kPageHeight;
  // The PNG's size, 0 for the part's own. Each PNG pixel takes the part's pixel under its
  // centre, so a part n times its size is each pixel as an n x n block.
  int pngWidth = 0;
  int pngHeight = 0;
  PngColours colours = PngColours::Rgb;
  int transparent = -1;  // with Rgba, the palette colour that is see-through
  // Synced to disk before it is put in place; only files no one has yet can do without.
  bool syncToDisk = true;
};

// Of `from` pixels stretched over `to`, the one under the centre of pixel i.
int64_t PixelUnderCentre(int64_t i, int64_t to, int64_t from);

// Written through an OutputFile, so a failure leaves what was at `path` as it was. False with
// `error` set when the file cannot be written.
bool WritePng(const std::string& path, const Frame& frame, const PngOptions& options,
              std::string& error);

}  // namespace exchange
