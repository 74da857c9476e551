/*
 * Builds frames from display planes and writes a chosen part of one as a PNG through libpng's
 * simplified API. WritePng first gathers all pixels in memory, picking source columns and rows by
 * PixelUnderCentre, and only then opens the OutputFile, so a colour outside the palette fails
 * before the disk is touched. The target changes only at the final Commit; any earlier return lets
 * the OutputFile's destructor remove the temporary.
 */
#include "exchange/page_png.h"

#include <png.h>

#include <algorithm>
#include <array>

#include "display/display.h"
#include "exchange/output_file.h"
#include "machine/pc/frame_image.h"
#include "machine/pc/pointer_arrow.h"

namespace exchange {

namespace {

constexpr int kPaletteSize = static_cast<int>(machine::kPaletteArgb.size());

// Maps each output position to a frame coordinate, offset by the part's start. Working the list
// out once per axis spares the division for every pixel.
std::vector<int> SourcePixels(int first, int count, int to) {
  std::vector<int> source(to);
  for (int i = 0; i < to; ++i) source[i] = first + static_cast<int>(PixelUnderCentre(i, to, count));
  return source;
}

bool PaletteIndex(uint32_t argb, uint8_t& index) {
  // The position in kPaletteArgb is the index stored in the PNG, so the colormap below must keep
  // the same order.
  const auto found = std::find(machine::kPaletteArgb.begin(), machine::kPaletteArgb.end(), argb);
  index = static_cast<uint8_t>(found - machine::kPaletteArgb.begin());
  return found != machine::kPaletteArgb.end();
}

}  // namespace

int64_t PixelUnderCentre(int64_t i, int64_t to, int64_t from) {
  // Doubling both sides keeps the half pixel in whole numbers. With 320 pixels over 640, i = 1
  // gives 960 / 1280 = 0 and i = 2 gives 1600 / 1280 = 1, so each pixel is doubled. `to` must not
  // be 0.
  return (2 * i + 1) * from / (2 * to);
}

Frame FrameOf(const machine::PlaneView& planes, bool arrowVisible, int arrowX, int arrowY) {
  Frame argb(machine::kFramePixels);
  machine::ConvertPlanesToArgb(planes, argb.data());
  if (arrowVisible) machine::DrawPointerArrow(argb.data(), arrowX, arrowY);
  return argb;
}

Frame PageFrame(int page) { return FrameOf(display::PlaneViewOf(display::State().pages[page])); }

Frame VisualPageFrame() { return PageFrame(display::State().visualPage); }

bool WritePng(const std::string& path, const Frame& frame, const PngOptions& options,
              std::string& error) {
  const int width = options.pngWidth > 0 ? options.pngWidth : options.width;
  const int height = options.pngHeight > 0 ? options.pngHeight : options.height;
  const std::vector<int> columns = SourcePixels(options.x, options.width, width);
  const std::vector<int> rows = SourcePixels(options.y, options.height, height);
  const int channels = options.colours == PngColours::Rgb    ? 3
                       : options.colours == PngColours::Rgba ? 4
                                                             : 1;
  // The 0 is only a filler: the alpha test below checks `transparent` again before comparing.
  const uint32_t clear = options.transparent < 0 ? 0 : machine::kPaletteArgb[options.transparent];

  std::vector<uint8_t> pixels(static_cast<size_t>(channels) * width * height);
  uint8_t* out = pixels.data();
  for (const int py : rows) {
    for (const int px : columns) {
      const uint32_t c = frame[static_cast<size_t>(py) * machine::kPageWidth + px];
      if (options.colours == PngColours::Palette) {
        if (!PaletteIndex(c, *out++)) {
          error = path + ": a colour outside the palette";
          return false;
        }
        continue;
      }
      *out++ = static_cast<uint8_t>(c >> 16);
      *out++ = static_cast<uint8_t>(c >> 8);
      *out++ = static_cast<uint8_t>(c);
      if (channels == 4) *out++ = options.transparent >= 0 && c == clear ? 0 : 255;
    }
  }
  // Red, green and blue come from shifts 16, 8 and 0; colour 2 fills bytes 6 to 8.
  std::array<uint8_t, 3 * kPaletteSize> colormap;
  for (int c = 0; c < kPaletteSize; ++c)
    for (int i = 0; i < 3; ++i)
      colormap[3 * c + i] = static_cast<uint8_t>(machine::kPaletteArgb[c] >> (16 - 8 * i));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = options.colours == PngColours::Rgb    ? PNG_FORMAT_RGB
                 : options.colours == PngColours::Rgba ? PNG_FORMAT_RGBA
                                                       : PNG_FORMAT_RGB_COLORMAP;
  const bool indexed = options.colours == PngColours::Palette;
  if (indexed) image.colormap_entries = kPaletteSize;
  OutputFile file;
  if (!file.Open(path, error)) return false;
  // Must come before Commit, which is where the sync happens.
  if (!options.syncToDisk) file.SkipSync();
  // The first 0 means the samples are 8-bit already, the second that rows are packed without
  // padding. A colormap is needed only for the indexed format.
  if (!png_image_write_to_stdio(&image, file.Stream(), 0, pixels.data(), 0,
                                indexed ? colormap.data() : nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return file.Commit(error);
  return true;
}

}  // namespace exchange
