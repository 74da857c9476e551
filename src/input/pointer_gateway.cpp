// The pointer driver as the program reaches it: one gateway that finds out once whether a
// driver is there, and the four operations on top of it in screen pixels.
#include "core/numbers.h"
#include "input/input.h"
#include "machine/machine.h"

namespace input {

namespace {

constexpr int kButtonLeft = 1;
constexpr int kButtonRight = 2;

// 16-bit register arithmetic: wraps as the registers do.
int16_t Register(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

}  // namespace

InputState& State() {
  static InputState state;
  return state;
}

void Reset() { State() = InputState{}; }

void CallPointerDriver(DriverRegisters& registers) {
  InputState& s = State();
  machine::Machine& host = machine::Host();
  // Where the PC looked for an interrupt vector, this machine says whether a device is there.
  if (!s.driverProbed && !host.PointingDevicePresent()) {
    s.driverPresent = false;
    s.driverProbed = true;
  }
  if (s.driverProbed && !s.driverPresent) return;
  const bool probed = s.driverProbed;
  host.Driver().Call(registers, host);
  if (probed) return;
  // The first call to reach a driver decides: one that hands AX back as 0 is not there.
  s.driverPresent = registers.ax != 0;
  s.driverProbed = true;
}

void ShowPointer() {
  DriverRegisters registers{machine::kShowCursor, 0, 0, 0};
  CallPointerDriver(registers);
}

void HidePointer() {
  DriverRegisters registers{machine::kHideCursor, 0, 0, 0};
  CallPointerDriver(registers);
}

PointerReading ReadPointer() {
  machine::Host().PassSlot();
  InputState& s = State();
  DriverRegisters registers{machine::kReadPosition, Register(s.buttonWord), s.x, s.y};
  CallPointerDriver(registers);
  s.buttonWord = static_cast<uint16_t>(registers.bx);
  int16_t x = registers.cx;
  int16_t y = registers.dx;
  switch (PointerScaleOf(VideoModeNumber().screenModeNumber)) {
    case PointerScale::Wide320:
      x = core::RoundToInt16(x / 2.0);
      break;
    case PointerScale::Text:
      y = core::RoundToInt16(y / 8.0 + 1);
      x = core::RoundToInt16(x / 8.0 + 1);
      break;
    case PointerScale::Unscaled:
      break;
  }
  s.x = x;
  s.y = y;
  PointerReading reading;
  reading.y = y;
  reading.x = x;
  reading.left = (s.buttonWord & kButtonLeft) ? -1 : 0;
  reading.right = (s.buttonWord & kButtonRight) ? -1 : 0;
  return reading;
}

void LimitPointer(int16_t ymin, int16_t xmin, int16_t ymax, int16_t xmax) {
  switch (PointerScaleOf(VideoModeNumber().screenModeNumber)) {
    case PointerScale::Wide320:
      xmin = Register(xmin << 1);
      xmax = Register(xmax << 1);
      break;
    case PointerScale::Text:
      ymin = Register(ymin - 8);
      xmin = Register(xmin - 8);
      ymax = Register(ymax - 8);
      xmax = Register(xmax - 8);
      break;
    case PointerScale::Unscaled:
      break;
  }
  DriverRegisters horizontal{machine::kHorizontalRange, 0, xmin, xmax};
  CallPointerDriver(horizontal);
  DriverRegisters vertical{machine::kVerticalRange, 0, ymin, ymax};
  CallPointerDriver(vertical);
}

}  // namespace input
