#pragma once
// Input: the pointer driver's gateway and the keyboard, as the program polls them.
#include <cstdint>
#include <string>

namespace input {

struct DriverRegisters {
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// Calls pointer-driver function ax; decides once, at the first call, whether a driver is there.
void CallPointerDriver(DriverRegisters& registers);

void ShowPointer();
void HidePointer();

struct PointerReading {
  int16_t y = 0;
  int16_t x = 0;
  int16_t left = 0;   // -1 pressed, 0 released
  int16_t right = 0;  // -1 pressed, 0 released
};
PointerReading ReadPointer();

// Inclusive bounds in screen pixels, in this order.
void LimitPointer(int16_t ymin, int16_t xmin, int16_t ymax, int16_t xmax);

struct VideoMode {
  int screenModeNumber = 0;
  int textColumns = 0;
};
VideoMode VideoModeNumber();

// The next key, never waiting: empty when none waits, one character for a key with a
// character code, code 0 and the scan code for other keys.
std::string PollKey();

// Back to the start of a run: driver not probed, buttons released (tests).
void Reset();

}  // namespace input
