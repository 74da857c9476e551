#pragma once
// The mouse driver the program talks to, as the PC's driver behaved: a visibility counter
// that starts hidden, horizontal positions on a 640-wide virtual screen (the 320-wide mode's
// pixels counted twice, so reads report even x), a range the pointer cannot leave, and its
// own arrow, drawn by the machine while the counter is 0.
#include <cstdint>
#include <optional>

#include "machine/pc/screen_format.h"

namespace machine {

class Machine;

// The four registers of a driver call, handed in and given back.
struct DriverRegisters {
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
  bool operator==(const DriverRegisters&) const = default;
};

// Inclusive bounds in driver coordinates.
struct DriverRange {
  int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  bool operator==(const DriverRange&) const = default;
};

// Driver functions the program may call; any other leaves the registers as they came.
enum DriverFunction : int16_t {
  kShowCursor = 1,       // counter up by one, never above 0
  kHideCursor = 2,       // counter down by one
  kReadPosition = 3,     // BX buttons (bit 0 left, 1 right, 2 middle: with 0 and 1), CX x, DX y
  kSetPosition = 4,      // CX x, DX y, kept inside the range
  kHorizontalRange = 7,  // CX min, DX max
  kVerticalRange = 8,    // CX min, DX max
};

class PointerDriver {
 public:
  // The 320-wide mode counts 640 across.
  static constexpr int kVirtualWidth = 2 * kPageWidth;
  static constexpr int kVirtualHeight = kPageHeight;

  // Runs function registers.ax, following the pointer of `host` and keeping its arrow in step.
  void Call(DriverRegisters& registers, Machine& host);

  int Visibility() const { return visibility_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  DriverRange Range() const { return range_; }
  // How often the driver has been called, and the function of the last call.
  int64_t Calls() const { return calls_; }
  int LastFunction() const { return lastFunction_; }

 private:
  // Takes up the host pointer when it has moved since it was last looked at.
  void Follow(Machine& host);
  void MoveTo(int x, int y);
  void UpdateArrow(Machine& host) const;

  int visibility_ = -1;
  // A freshly reset driver puts the pointer in the middle of the screen.
  int x_ = kVirtualWidth / 2;
  int y_ = kVirtualHeight / 2;
  DriverRange range_{0, kVirtualWidth - 1, 0, kVirtualHeight - 1};
  int buttons_ = 0;
  // The host pointer (picture pixels) when the driver last took it up.
  struct Seen {
    int x, y;
  };
  std::optional<Seen> seen_;
  int64_t calls_ = 0;
  int lastFunction_ = 0;
};

}  // namespace machine
