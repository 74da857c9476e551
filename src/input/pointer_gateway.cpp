// The pointer driver as the program reaches it: one gateway that finds out once whether a
// driver is there, and the four operations on top of it in screen pixels.
#include <algorithm>
#include <cstdlib>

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

namespace {

// The walk's next read: the point `taken` of `steps` along the line, rounded to the nearest
// pixel, the left button held alone.
PointerReading WalkOn(InputState::Walk& walk) {
  ++walk.taken;
  const auto along = [&](int from, int to) {
    const int d = to - from;
    const int twice = 2 * walk.taken * d + (d < 0 ? -walk.steps : walk.steps);
    return static_cast<int16_t>(from + twice / (2 * walk.steps));
  };
  PointerReading reading;
  reading.x = along(walk.fromX, walk.toX);
  reading.y = along(walk.fromY, walk.toY);
  reading.left = -1;
  if (walk.taken == walk.steps) walk.steps = 0;
  return reading;
}

// A jump of more than a pixel between two reads with the left button held alone is walked.
bool StartsWalk(const InputState& s, const PointerReading& reading) {
  if (!s.smoothStrokes || !s.walkWanted || !s.reportedLeftAlone) return false;
  if (reading.left == 0 || reading.right != 0) return false;
  return std::abs(reading.x - s.reportedX) > 1 || std::abs(reading.y - s.reportedY) > 1;
}

PointerReading Reported(InputState& s, const PointerReading& reading) {
  s.reportedX = reading.x;
  s.reportedY = reading.y;
  s.reportedLeftAlone = reading.left != 0 && reading.right == 0;
  return reading;
}

}  // namespace

PointerReading LastReading() {
  const InputState& s = State();
  PointerReading reading;
  reading.y = s.y;
  reading.x = s.x;
  reading.left = (s.buttonWord & kButtonLeft) ? -1 : 0;
  reading.right = (s.buttonWord & kButtonRight) ? -1 : 0;
  return reading;
}

PressFate LeftPressFate() {
  using Fate = machine::Machine::PressFate;
  switch (machine::Host().LeftPressFate()) {
    case Fate::kMayBeTakenBack:
      return PressFate::kMayBeTakenBack;
    case Fate::kTakenBack:
      // The walk led from where the press went, which is no more.
      State().walk.steps = 0;
      State().reportedLeftAlone = false;
      return PressFate::kTakenBack;
    case Fate::kSure:
      break;
  }
  return PressFate::kSure;
}

void SetSmoothStrokes(bool on) { State().smoothStrokes = on; }

ToolLoopReads::ToolLoopReads(bool walkStrokes)
    : walked_(State().walkWanted), onCanvas_(machine::Host().OnCanvas()) {
  State().walkWanted = walkStrokes;
  State().walk.steps = 0;
  // No walk reaches back past the loop's start, to the button that started the tool.
  State().reportedLeftAlone = false;
  machine::Host().SetOnCanvas(true);
}

ToolLoopReads::~ToolLoopReads() {
  State().walkWanted = walked_;
  State().walk.steps = 0;
  machine::Host().SetOnCanvas(onCanvas_);
}

PointerReading ReadPointer() {
  InputState& s = State();
  if (s.walk.steps > 0) return Reported(s, WalkOn(s.walk));
  machine::Host().PassSlot();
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
  PointerReading reading = LastReading();
  if (StartsWalk(s, reading)) {
    const int steps =
        std::max(std::abs(reading.x - s.reportedX), std::abs(reading.y - s.reportedY));
    s.walk = {s.reportedX, s.reportedY, reading.x, reading.y, steps, 0};
    return Reported(s, WalkOn(s.walk));
  }
  return Reported(s, reading);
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
