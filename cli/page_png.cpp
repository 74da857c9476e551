/*
 * Writes the display's visual page to a PNG file through libpng, with one palette entry for each
 * of the 16 colours and two pixels packed in each byte. The page is read straight from the display
 * state and sent row by row, so no full image is built in memory. Failures to open or close the
 * file put the system's reason in `error`, while a libpng failure gives a general message.
 */
#include "page_png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "machine/frame_image.h"

namespace cli {

bool WriteVisualPagePng(const std::string& path, std::string& error) {
  const display::DisplayState& state = display::State();
  const display::Page& page = state.pages[state.visualPage];

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // With no error callbacks set, a later libpng failure jumps back here with a nonzero value, so
  // this one branch cleans up for the calls below too. The null tests come first because
  // png_jmpbuf needs a valid png.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = path + ": cannot write the PNG";
    return false;
  }
  png_init_io(png, file);
  // Four bits a pixel, indexed by the colour numbers themselves.
  png_set_IHDR(png, info, display::kWidth, display::kHeight, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    // The alpha byte is dropped: 0xFFAA5500 becomes red AA, green 55, blue 00.
    const uint32_t argb = machine::kPaletteArgb[i];
    palette[i] = {png_byte(argb >> 16), png_byte(argb >> 8), png_byte(argb)};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  std::vector<png_byte> row(display::kWidth / 2);
  for (int y = 0; y < display::kHeight; ++y) {
    for (int x = 0; x < display::kWidth; x += 2) {
      // The left pixel takes the high four bits, as PNG wants: colours 4 and 15 give 0x4F.
      row[x / 2] = png_byte(display::PixelAt(page, x, y) << 4 | display::PixelAt(page, x + 1, y));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a full disk can show up first at this close.
  if (std::fclose(file) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace cli
