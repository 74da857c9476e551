#include "exchange/page_png.h"

#include <png.h>

#include <vector>

#include "display/display.h"
#include "machine/pc/frame_image.h"
#include "machine/pc/pointer_arrow.h"

namespace exchange {

bool WriteArgbPng(const std::string& path, const uint32_t* argb, std::string& error) {
  std::vector<uint8_t> rgb(3 * machine::kFramePixels);
  for (int i = 0; i < machine::kFramePixels; ++i) {
    rgb[3 * i] = static_cast<uint8_t>(argb[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(argb[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(argb[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = machine::kPageWidth;
  image.height = machine::kPageHeight;
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool WritePlanesPng(const machine::PlaneView& planes, bool arrowVisible, int arrowX, int arrowY,
                    const std::string& path, std::string& error) {
  std::vector<uint32_t> argb(machine::kFramePixels);
  machine::ConvertPlanesToArgb(planes, argb.data());
  if (arrowVisible) machine::DrawPointerArrow(argb.data(), arrowX, arrowY);
  return WriteArgbPng(path, argb.data(), error);
}

bool WriteVisualPagePng(const std::string& path, std::string& error) {
  const display::DisplayState& state = display::State();
  return WritePlanesPng(display::PlaneViewOf(state.pages[state.visualPage]), false, 0, 0, path,
                        error);
}

}  // namespace exchange
