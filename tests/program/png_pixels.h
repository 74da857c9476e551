#pragma once
// A PNG as the colour numbers of the 16-colour palette: what a shot or a frame shows.
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/pc/frame_image.h"

namespace program_test {

struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<int> colours;  // row by row; -1 for a colour outside the palette

  int At(int x, int y) const { return colours[static_cast<size_t>(y) * width + x]; }
  // How many pixels are not `colour`.
  int CountNot(int colour) const {
    int count = 0;
    for (int c : colours) count += c != colour;
    return count;
  }
};

// Empty (width 0) when the file is no readable PNG.
inline PngPixels ReadPngPixels(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  PngPixels pixels{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const uint32_t argb = 0xFF000000u | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
    int colour = -1;
    for (int c = 0; c < 16; ++c)
      if (machine::kPaletteArgb[c] == argb) colour = c;
    pixels.colours.push_back(colour);
  }
  return pixels;
}

}  // namespace program_test
