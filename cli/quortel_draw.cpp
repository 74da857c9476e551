// quortel-draw: runs a script of display calls on the headless machine and writes the shown
// page as a PNG and/or page 0 as four plane files.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "display/display.h"
#include "draw_script.h"
#include "machine/headless/headless_machine.h"
#include "page_png.h"

namespace {

constexpr const char* kUsage =
    "usage: quortel-draw [--png FILE] [--planes BASE] SCRIPT\n"
    "  SCRIPT    display calls, one a line (\"-\" reads standard input)\n"
    "  --png     write the shown page as a 320x200 PNG\n"
    "  --planes  write page 0 as BASE0.GRA ... BASE3.GRA (BASE may hold its extension:\n"
    "            MORVIX.ART gives MORVIX0.ART ... MORVIX3.ART)\n";

// Header of a plane file: FDh, segment A000h, offset 0, length 8000, little-endian.
bool WritePlaneFile(const std::string& name, const display::Plane& plane) {
  const unsigned char header[7] = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x40, 0x1F};
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  out.write(reinterpret_cast<const char*>(plane.data()), plane.size());
  out.close();
  return static_cast<bool>(out);
}

bool WritePlanes(const std::string& base) {
  std::string stem = base, extension = ".GRA";
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos && base.find('/', dot) == std::string::npos) {
    stem = base.substr(0, dot);
    extension = base.substr(dot);
  }
  for (int k = 0; k < display::kPlaneCount; ++k) {
    const std::string name = stem + static_cast<char>('0' + k) + extension;
    if (!WritePlaneFile(name, display::ReadPagePlane(0, k))) {
      std::fprintf(stderr, "quortel-draw: cannot write %s\n", name.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string png, planes, scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--png" || arg == "--planes") && i + 1 < argc) {
      (arg == "--png" ? png : planes) = argv[++i];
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
  if (scriptPath.empty()) {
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
  if (const auto error = cli::RunDrawScript(script, std::cout)) {
    std::fprintf(stderr, "quortel-draw: %s:%d: %s\n", scriptPath.c_str(), error->line,
                 error->message.c_str());
    return 1;
  }
  std::string message;
  if (!png.empty() && !cli::WriteVisualPagePng(png, message)) {
    std::fprintf(stderr, "quortel-draw: %s\n", message.c_str());
    return 1;
  }
  if (!planes.empty() && !WritePlanes(planes)) return 1;
  return 0;
}
