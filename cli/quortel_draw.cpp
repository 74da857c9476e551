// quortel-draw: runs a script of display calls on the headless machine and writes the shown
// page as a PNG and/or page 0 as four plane files.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/failure.h"
#include "display/display.h"
#include "draw_script.h"
#include "machine/headless/headless_machine.h"
#include "page_png.h"
#include "pictures/pictures.h"

namespace {

constexpr const char* kUsage =
    "usage: quortel-draw [--png FILE] [--planes BASE] SCRIPT\n"
    "  SCRIPT    display calls, one a line (\"-\" reads standard input)\n"
    "  --png     write the shown page as a 320x200 PNG\n"
    "  --planes  write page 0 as BASE0.GRA ... BASE3.GRA (BASE may hold its extension:\n"
    "            MORVIX.ART gives MORVIX0.ART ... MORVIX3.ART)\n";

// Picture files name no directory, so BASE's directory is where the files are written from.
bool WritePlanes(const std::string& base) {
  const std::filesystem::path path(base);
  std::string stem = path.filename().string(), extension = ".GRA";
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos) {
    extension = stem.substr(dot);
    stem.resize(dot);
  }
  if (path.has_parent_path() && ::chdir(path.parent_path().c_str()) != 0) {
    std::fprintf(stderr, "quortel-draw: cannot enter %s: %s\n", path.parent_path().c_str(),
                 std::strerror(errno));
    return false;
  }
  try {
    pictures::SavePlanePicture(stem, extension);
  } catch (const core::Failure& failure) {
    std::fprintf(stderr, "quortel-draw: cannot write %s: %s\n", base.c_str(), failure.what());
    return false;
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
