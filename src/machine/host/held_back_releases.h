#pragma once
// A tap on a touchpad, or a quick click, can bring a press and its release in one batch of
// host events. The program sees the buttons only as they stand when it reads them, so a
// release waits, unhandled, until the program has read the buttons with its press in them;
// a loop may poll the keys (a pass of its own) between two pointer reads, so waiting for the
// next pass is not enough. The same holds for the end of a Ctrl+Z, the middle button. A loop
// that never reads the pointer (a name being typed) would hold everything behind the release
// for good, so a release waits at most kLongestHold.

#include <cstdint>

namespace machine {

// The buttons as hosts number them from zero: left, middle, right.
inline constexpr int kHostButtons = 3;

class HeldBackReleases {
 public:
  // Loops read the pointer hundreds of times a second; this only bounds the lag of what
  // queues behind a release in a loop that reads keys alone. Shorter than the idle second
  // after which the window rests, so no rest begins with an event it may not handle.
  static constexpr int64_t kLongestHold = 250000;  // microseconds

  // The program read the buttons: every press handled so far has been seen.
  void ButtonsRead() { LetGo(); }

  // The host's pointer was looked at, the driver having taken `driverCalls` calls so far, its
  // last one a position read or not. The driver looks at the host at every call, but only a
  // position read hands the buttons to the program; a look from outside the driver reads them
  // too.
  void PointerLooked(int64_t driverCalls, bool positionRead) {
    const bool driverCall = driverCalls != driverCallsSeen_;
    driverCallsSeen_ = driverCalls;
    if (!driverCall || positionRead) ButtonsRead();
  }

  // A pass slot or sound-wait poll begins at `now`: what has waited kLongestHold comes.
  void PassBegins(int64_t now) {
    if (Holding() && now - since_ >= kLongestHold) LetGo();
  }

  // Whether this event waits, unhandled: a release of `button` pressed since the buttons were
  // last read (any other number is never held), or any key release while a Ctrl+Z begun since
  // then is held.
  bool ButtonReleaseWaits(int button) const { return Known(button) && pressed_[button]; }
  bool KeyReleaseWaits() const { return undoBegan_; }
  // Whether a button was pressed since the buttons were last read.
  bool PressUnread() const { return pressed_[0] || pressed_[1] || pressed_[2]; }

  // The host handled, at `now`, a press of `button`, or a key event with which a Ctrl+Z began.
  void ButtonPressed(int button, int64_t now) {
    if (!Known(button)) return;
    Mark(now);
    pressed_[button] = true;
  }
  void UndoBegan(int64_t now) {
    Mark(now);
    undoBegan_ = true;
  }

 private:
  void LetGo() {
    for (bool& pressed : pressed_) pressed = false;
    undoBegan_ = false;
  }
  static bool Known(int button) { return button >= 0 && button < kHostButtons; }
  bool Holding() const { return pressed_[0] || pressed_[1] || pressed_[2] || undoBegan_; }
  // The hold is timed from the first press the program has not read yet.
  void Mark(int64_t now) {
    if (!Holding()) since_ = now;
  }

  bool pressed_[kHostButtons] = {};
  bool undoBegan_ = false;
  int64_t since_ = 0;
  int64_t driverCallsSeen_ = 0;  // the driver's calls when it last looked at the pointer
};

}  // namespace machine
