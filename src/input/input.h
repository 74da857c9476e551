#pragma once
// Input: the pointer driver's gateway and the keyboard, as the program polls them.
#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace input {

using DriverRegisters = machine::DriverRegisters;

// The pointer layer's state for the whole run.
struct InputState {
  bool driverProbed = false;   // presence decided
  bool driverPresent = false;  // the driver has answered
  uint16_t buttonWord = 0;     // button bits of the last read, handed in to the next
  // The position the last read gave: what goes in as the previous x and y of the next.
  int16_t x = 0;
  int16_t y = 0;
  // Smooth strokes: set for the run, asked for by the tools whose stamps should join up.
  bool smoothStrokes = false;
  bool walkWanted = false;
  // What the last read reported, walked or not, and the walk under way toward a jump's end.
  int16_t reportedX = 0;
  int16_t reportedY = 0;
  bool reportedLeftAlone = false;
  struct Walk {
    int16_t fromX = 0, fromY = 0, toX = 0, toY = 0;
    int steps = 0;  // to the end; 0: no walk
    int taken = 0;
  } walk;
};

InputState& State();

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
// One pass of a polling loop: keeps the pace, then reads the pointer in screen pixels. While
// strokes are walked, a jump with the left button held alone comes as reads a pixel apart
// along the line to where the pointer is; those reads cost no pass, so the walk keeps up with
// the hand.
PointerReading ReadPointer();

// After a read: whether its left press may still be taken back, or was just taken back (the
// machine's PressFate). A take-back forgets any walk under way.
enum class PressFate { kSure, kMayBeTakenBack, kTakenBack };
PressFate LeftPressFate();

// The buttons as the last read gave them, without reading again.
PointerReading LastReading();

// Whether strokes may be walked this run (off unless set; a reset turns it off).
void SetSmoothStrokes(bool on);
// The reads of a tool loop, for as long as it lives: the machine knows a canvas is up, and a
// tool whose stamps should join up asks for its strokes to be walked.
class ToolLoopReads {
 public:
  explicit ToolLoopReads(bool walkStrokes);
  ~ToolLoopReads();
  ToolLoopReads(const ToolLoopReads&) = delete;
  ToolLoopReads& operator=(const ToolLoopReads&) = delete;

 private:
  bool walked_;
  bool onCanvas_;
};

// Inclusive bounds in screen pixels, in this order.
void LimitPointer(int16_t ymin, int16_t xmin, int16_t ymax, int16_t xmax);

struct VideoMode {
  int screenModeNumber = 0;
  int textColumns = 0;
};
VideoMode VideoModeNumber();

// How pointer positions are scaled in a screen mode: driver x halved in the 320-wide modes,
// text cells of 8x8 counted from 1 in the text mode, nothing otherwise.
enum class PointerScale { Text, Wide320, Unscaled };

// The screen-mode number of a BIOS video mode; 3 for a mode not in the table.
int ScreenModeNumberOf(int biosMode);
PointerScale PointerScaleOf(int screenModeNumber);

// The next key, never waiting: empty when none waits, one character for a key with a
// character code, code 0 and the scan code for other keys. One pass of a polling loop.
std::string PollKey();

// Back to the start of a run: driver not probed, buttons released (tests).
void Reset();

}  // namespace input
