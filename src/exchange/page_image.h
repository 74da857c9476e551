#pragma once
// The screen's pictures as pixels in the palette's colours, cut and scaled the way every
// picture file of the programs takes them. Files come from elsewhere (exchange/png for PNG
// files); a host that encodes its own images takes the pixels from here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/pc/frame_image.h"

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
// For each of `to` pixels over `count` from `first` on, the one under its centre.
std::vector<int> SourcePixels(int first, int count, int to);

// The part of a frame the options ask for, row by row at the image's size: 3 bytes a pixel
// (RGB), 4 (RGBA) or 1 (the palette index).
struct ImagePixels {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<uint8_t> bytes;
};
// False when the options want palette indices and a pixel is not a palette colour.
bool ImageOf(const Frame& frame, const PngOptions& options, ImagePixels& image);

// The 16 colours as RGB triples, in colour order.
std::array<uint8_t, 3 * machine::kPaletteArgb.size()> PaletteRgb();

// How page 0 is exported: indexed in the 16 colours, 320x200 as stored, or 320n x 240n for a
// scale n, where each pixel is n wide and 1.2n tall as the 4:3 screen shows it.
PngOptions ExportPngOptions(int scale);

}  // namespace exchange
