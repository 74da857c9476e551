/*
 * Takes pictures from the display's planes and cuts, scales and recolours them for image files.
 * FrameOf builds the ARGB pixels that the page functions return, and ImageOf picks one source
 * pixel for each output pixel through SourcePixels and writes it in the format asked for.
 * PaletteRgb and ExportPngOptions serve output that stores colour numbers.
 */
#include "exchange/page_image.h"

#include <algorithm>

#include "display/display.h"
#include "machine/pc/frame_image.h"
#include "machine/pc/pointer_arrow.h"

namespace exchange {

std::vector<int> SourcePixels(int first, int count, int to) {
  std::vector<int> source(to);
  for (int i = 0; i < to; ++i) source[i] = first + static_cast<int>(PixelUnderCentre(i, to, count));
  return source;
}

namespace {

// Compares all 32 bits, alpha included. Without a match `index` holds the palette's size, so it
// may be used only on true.
bool PaletteIndex(uint32_t argb, uint8_t& index) {
  const auto found = std::find(machine::kPaletteArgb.begin(), machine::kPaletteArgb.end(), argb);
  index = static_cast<uint8_t>(found - machine::kPaletteArgb.begin());
  return found != machine::kPaletteArgb.end();
}

}  // namespace

int64_t PixelUnderCentre(int64_t i, int64_t to, int64_t from) {
  // The centre of pixel i, (i + 1/2) * from / to, rounded down in whole numbers. With 200 rows
  // over 240, rows 2 and 3 give 1000 / 480 and 1400 / 480, both 2, so source row 2 appears twice.
  // For i from 0 to `to` - 1 the result stays below `from`.
  return (2 * i + 1) * from / (2 * to);
}

Frame FrameOf(const machine::PlaneView& planes, bool arrowVisible, int arrowX, int arrowY) {
  Frame argb(machine::kFramePixels);
  machine::ConvertPlanesToArgb(planes, argb.data());
  // The arrow comes after the conversion, which would otherwise paint over it.
  if (arrowVisible) machine::DrawPointerArrow(argb.data(), arrowX, arrowY);
  return argb;
}

Frame PageFrame(int page) { return FrameOf(display::PlaneViewOf(display::State().pages[page])); }

Frame VisualPageFrame() { return PageFrame(display::State().visualPage); }

bool ImageOf(const Frame& frame, const PngOptions& options, ImagePixels& image) {
  image.width = options.pngWidth > 0 ? options.pngWidth : options.width;
  image.height = options.pngHeight > 0 ? options.pngHeight : options.height;
  const std::vector<int> columns = SourcePixels(options.x, options.width, image.width);
  const std::vector<int> rows = SourcePixels(options.y, options.height, image.height);
  image.channels = options.colours == PngColours::Rgb    ? 3
                   : options.colours == PngColours::Rgba ? 4
                                                         : 1;
  const uint32_t clear = options.transparent < 0 ? 0 : machine::kPaletteArgb[options.transparent];

  image.bytes.assign(static_cast<size_t>(image.channels) * image.width * image.height, 0);
  uint8_t* out = image.bytes.data();
  for (const int py : rows) {
    for (const int px : columns) {
      const uint32_t c = frame[static_cast<size_t>(py) * machine::kPageWidth + px];
      if (options.colours == PngColours::Palette) {
        // On false `image` has its size set but its bytes only partly filled, so the caller must
        // not use it.
        if (!PaletteIndex(c, *out++)) return false;
        continue;
      }
      *out++ = static_cast<uint8_t>(c >> 16);
      *out++ = static_cast<uint8_t>(c >> 8);
      *out++ = static_cast<uint8_t>(c);
      if (image.channels == 4) *out++ = options.transparent >= 0 && c == clear ? 0 : 255;
    }
  }
  return true;
}

std::array<uint8_t, 3 * machine::kPaletteArgb.size()> PaletteRgb() {
  std::array<uint8_t, 3 * machine::kPaletteArgb.size()> rgb;
  for (size_t c = 0; c < machine::kPaletteArgb.size(); ++c)
    for (int i = 0; i < 3; ++i)
      rgb[3 * c + i] = static_cast<uint8_t>(machine::kPaletteArgb[c] >> (16 - 8 * i));
  return rgb;
}

PngOptions ExportPngOptions(int scale) {
  PngOptions options;
  options.colours = PngColours::Palette;
  if (scale > 0) {
    // Scale 2 gives 640x480. At 0 both sizes stay 0, which ImageOf takes as the part's own size.
    options.pngWidth = display::kWidth * scale;
    options.pngHeight = display::kWidth * 3 / 4 * scale;
  }
  return options;
}

}  // namespace exchange
