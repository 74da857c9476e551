/*
 * Turns one recorded frame into an RGB PNG on disk. The four planes are first merged into one
 * 32-bit pixel per dot, the arrow is drawn over that buffer when visible, and libpng then takes
 * the pixels row by row. Each failure returns false with a message that begins with the path.
 */
#include "replay/frame_png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "machine/frame_image.h"
#include "machine/pointer_arrow.h"

namespace replay {

bool WriteFramePng(const machine::RecordedFrame& frame, const std::string& path,
                   std::string& error) {
  machine::PlaneView view;
  for (int k = 0; k < 4; ++k) view.plane[k] = frame.planes.data() + k * machine::kPlaneBytes;
  std::vector<uint32_t> argb(machine::kFramePixels);
  machine::ConvertPlanesToArgb(view, argb.data());
  if (frame.arrowVisible) machine::DrawPointerArrow(argb.data(), frame.arrowX, frame.arrowY);

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Created without error handlers, libpng answers an error by jumping back to this setjmp, so one
  // block cleans up after a failed creation and after a failed write further down.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = path + ": cannot write the PNG";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, machine::kPageWidth, machine::kPageHeight, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(3 * machine::kPageWidth);
  for (int y = 0; y < machine::kPageHeight; ++y) {
    for (int x = 0; x < machine::kPageWidth; ++x) {
      const uint32_t pixel = argb[y * machine::kPageWidth + x];
      // Each cast keeps the low eight bits: 0xFF123456 gives 0x12, 0x34, 0x56, and the alpha byte
      // is dropped.
      row[3 * x] = png_byte(pixel >> 16);
      row[3 * x + 1] = png_byte(pixel >> 8);
      row[3 * x + 2] = png_byte(pixel);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only on closing, so a full disk can first show here.
  if (std::fclose(file) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace replay
