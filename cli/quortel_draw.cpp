// quortel-draw: runs a script of display calls on the headless machine and writes the shown
// page as a PNG and/or page 0 as four plane files. A part of the page, scaled up and with one
// colour see-through, makes the program's icon.
#include <png.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "display/display.h"
#include "draw_script/draw_script.h"
#include "machine/pc/frame_image.h"
#include "machine/headless/headless_machine.h"
#include "exchange/page_png.h"
#include "exchange/plane_output.h"

namespace {

constexpr const char* kUsage =
    "usage: quortel-draw [--png FILE [--part X Y W H] [--scale N] [--transparent C]]\n"
    "                    [--planes BASE] SCRIPT\n"
    "  SCRIPT    display calls, one a line (\"-\" reads standard input)\n"
    "  --png     write the shown page as a 320x200 PNG\n"
    "  --part    only the W x H pixels from (X, Y) on, within the page\n"
    "  --scale   each pixel as an N x N block (1-16)\n"
    "  --transparent  colour C (0-15) see-through\n"
    "  --planes  write page 0 as BASE0.GRA ... BASE3.GRA (BASE may hold its extension:\n"
    "            MORVIX.ART gives MORVIX0.ART ... MORVIX3.ART)\n";

// How --png writes the page; the defaults give the whole page as it is.
struct PngShape {
  int x = 0, y = 0, width = machine::kPageWidth, height = machine::kPageHeight;
  int scale = 1;
  int transparent = -1;
  bool Plain() const {
    return x == 0 && y == 0 && width == machine::kPageWidth && height == machine::kPageHeight &&
           scale == 1 && transparent < 0;
  }
};

bool ParseNumber(const char* text, int low, int high, int& value) {
  const char* end = text + std::char_traits<char>::length(text);
  const auto [rest, error] = std::from_chars(text, end, value);
  return error == std::errc() && rest == end && value >= low && value <= high;
}

// The visual page's part, scaled, as RGBA.
bool WriteShapedPng(const std::string& path, const PngShape& shape, std::string& error) {
  const display::DisplayState& state = display::State();
  const machine::PlaneView view = display::PlaneViewOf(state.pages[state.visualPage]);
  std::vector<uint32_t> argb(machine::kFramePixels);
  machine::ConvertPlanesToArgb(view, argb.data());
  const uint32_t clear = shape.transparent < 0 ? 0 : machine::kPaletteArgb[shape.transparent];

  const int outWidth = shape.width * shape.scale, outHeight = shape.height * shape.scale;
  std::vector<uint8_t> rgba(4 * static_cast<size_t>(outWidth) * outHeight);
  for (int oy = 0; oy < outHeight; ++oy) {
    for (int ox = 0; ox < outWidth; ++ox) {
      const int px = shape.x + ox / shape.scale, py = shape.y + oy / shape.scale;
      const uint32_t c = argb[py * machine::kPageWidth + px];
      uint8_t* out = &rgba[4 * (static_cast<size_t>(oy) * outWidth + ox)];
      out[0] = static_cast<uint8_t>(c >> 16);
      out[1] = static_cast<uint8_t>(c >> 8);
      out[2] = static_cast<uint8_t>(c);
      out[3] = shape.transparent >= 0 && c == clear ? 0 : 255;
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = outWidth;
  image.height = outHeight;
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string png, planes, scriptPath;
  PngShape shape;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--png" || arg == "--planes") && i + 1 < argc) {
      (arg == "--png" ? png : planes) = argv[++i];
    } else if (arg == "--part" && i + 4 < argc &&
               ParseNumber(argv[i + 1], 0, machine::kPageWidth - 1, shape.x) &&
               ParseNumber(argv[i + 2], 0, machine::kPageHeight - 1, shape.y) &&
               ParseNumber(argv[i + 3], 1, machine::kPageWidth - shape.x, shape.width) &&
               ParseNumber(argv[i + 4], 1, machine::kPageHeight - shape.y, shape.height)) {
      i += 4;
    } else if (arg == "--scale" && i + 1 < argc && ParseNumber(argv[i + 1], 1, 16, shape.scale)) {
      ++i;
    } else if (arg == "--transparent" && i + 1 < argc &&
               ParseNumber(argv[i + 1], 0, 15, shape.transparent)) {
      ++i;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (scriptPath.empty() && (arg == "-" || arg[0] != '-')) {
      scriptPath = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (scriptPath.empty() || (png.empty() && !shape.Plain())) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::ifstream file;
  if (scriptPath != "-") {
    file.open(scriptPath);
    if (!file) {
      std::fprintf(stderr, "quortel-draw: cannot read %s\n", scriptPath.c_str());
      return 1;
    }
  }
  std::istream& script = scriptPath == "-" ? std::cin : file;

  machine::Install(std::make_unique<machine::HeadlessMachine>());
  if (const auto error = draw_script::RunDrawScript(script, std::cout)) {
    std::fprintf(stderr, "quortel-draw: %s:%d: %s\n", scriptPath.c_str(), error->line,
                 error->message.c_str());
    return 1;
  }
  std::string message;
  if (!png.empty() && !(shape.Plain() ? exchange::WriteVisualPagePng(png, message)
                                       : WriteShapedPng(png, shape, message))) {
    std::fprintf(stderr, "quortel-draw: %s\n", message.c_str());
    return 1;
  }
  if (!planes.empty() && !exchange::SavePlanesAs(planes, message)) {
    std::fprintf(stderr, "quortel-draw: %s\n", message.c_str());
    return 1;
  }
  return 0;
}
