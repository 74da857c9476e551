// Writes the main screen's controls as shell variables for the end-to-end scripts, from the
// same layout tables the program draws and sorts clicks with, in picture pixels: SAVE_X=75
// SAVE_Y=51 SAVE=(75 51), so that `click "${SAVE[@]}"`; PALETTE_4 for the swatch of colour 4.
//
//   controls-sh FILE
#include <cstdio>
#include <string>

#include "controls.h"

namespace {

void Write(std::FILE* out, const std::string& name, controls::At at) {
  const char* n = name.c_str();
  std::fprintf(out, "%s_X=%d %s_Y=%d %s=(%d %d)\n", n, at.x, n, at.y, n, at.x, at.y);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: controls-sh FILE\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "# Made by controls-sh from the layout tables at build time.\n");
  for (const auto& [control, name] : controls::kControlNames)
    Write(out, std::string(name), controls::ControlPoint(control));
  for (int colour = 0; colour < controls::kSwatchCount; ++colour)
    Write(out, "PALETTE_" + std::to_string(colour), controls::SwatchPoint(colour));
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
