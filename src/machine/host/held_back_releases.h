#pragma once
// A tap on a touchpad, or a quick click, can bring a press and its release in one batch of
// host events. The program sees the buttons only as they stand when it reads them, so a
// release whose press came since the pass began waits for the next pass: the press is read
// at least once. The same holds for the end of a Ctrl+Z. A pass may read the host's events
// more than once (its rest, then the pass itself), hence the marks last until the next pass.

namespace machine {

// The buttons as hosts number them from zero: left, middle, right.
inline constexpr int kHostButtons = 3;

class HeldBackReleases {
 public:
  // A pass slot or a sound-wait poll begins: what was held back may come now.
  void PassBegins() { *this = {}; }

  // Whether this event waits, unread, for the next pass: a release of `button` (any other
  // number is never held), or any key release while a Ctrl+Z begun in this pass is held.
  bool ButtonReleaseWaits(int button) const { return Known(button) && pressed_[button]; }
  bool KeyReleaseWaits() const { return undoBegan_; }

  // The host handled a press of `button`, or a key event with which a Ctrl+Z began.
  void ButtonPressed(int button) {
    if (Known(button)) pressed_[button] = true;
  }
  void UndoBegan() { undoBegan_ = true; }

 private:
  static bool Known(int button) { return button >= 0 && button < kHostButtons; }

  bool pressed_[kHostButtons] = {};
  bool undoBegan_ = false;
};

}  // namespace machine
