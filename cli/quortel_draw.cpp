// quortel-draw: runs a script of display calls on the headless machine and writes the shown
// page as a PNG and/or page 0 as four plane files.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "draw_script.h"
#include "machine/headless/headless_machine.h"
#include "page_png.h"
#include "plane_output.h"

namespace {

constexpr const char* kUsage =
    "usage: quortel-draw [--png FILE] [--planes BASE] SCRIPT\n"
    "  SCRIPT    display calls, one a line (\"-\" reads standard input)\n"
    "  --png     write the shown page as a 320x200 PNG\n"
    "  --planes  write page 0 as BASE0.GRA ... BASE3.GRA (BASE may hold its extension:\n"
    "            MORVIX.ART gives MORVIX0.ART ... MORVIX3.ART)\n";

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
  if (!planes.empty() && !cli::SavePlanesAs(planes, message)) {
    std::fprintf(stderr, "quortel-draw: %s\n", message.c_str());
    return 1;
  }
  return 0;
}
