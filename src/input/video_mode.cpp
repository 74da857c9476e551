// The video BIOS's answer to "which mode is current", and what each mode means to the pointer.
#include "display/display.h"
#include "input/input.h"

namespace input {

namespace {

struct ModeRow {
  int biosMode;
  int screenModeNumber;
};

// BIOS video modes and the screen-mode numbers the program knows them by.
constexpr ModeRow kModes[] = {
    {0x03, 0},   // 80x25 colour text
    {0x04, 1},   // 320x200, 4 colours
    {0x06, 2},   // 640x200, 2 colours
    {0x0D, 7},   // 320x200, 16 colours
    {0x0E, 8},   // 640x200, 16 colours
    {0x0F, 10},  // 640x350, monochrome
    {0x10, 9},   // 640x350, 16 colours
    {0x11, 11},  // 640x480, 2 colours
    {0x12, 12},  // 640x480, 16 colours
    {0x13, 13},  // 320x200, 256 colours
};
constexpr int kUnknownMode = 3;

struct BiosMode {
  int mode;
  int columns;
};

// The program's display is the text screen it started on until it enters its one graphics
// mode, 0Dh; the BIOS counts 80 text columns in the one and 40 in the other.
BiosMode CurrentBiosMode() {
  if (display::State().modeEntered) return {0x0D, 40};
  return {0x03, 80};
}

}  // namespace

int ScreenModeNumberOf(int biosMode) {
  for (const ModeRow& row : kModes) {
    if (row.biosMode == biosMode) return row.screenModeNumber;
  }
  return kUnknownMode;
}

PointerScale PointerScaleOf(int screenModeNumber) {
  switch (screenModeNumber) {
    case 0:
      return PointerScale::Text;
    case 1:
    case 7:
    case 13:
      return PointerScale::Wide320;
    default:
      return PointerScale::Unscaled;
  }
}

VideoMode VideoModeNumber() {
  const BiosMode bios = CurrentBiosMode();
  return {ScreenModeNumberOf(bios.mode), bios.columns};
}

}  // namespace input
