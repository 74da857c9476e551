#pragma once
// Click to drag, for a hand that cannot hold a button: a left click presses the program's left
// button and keeps it down until the next left click lets it go. Off, the hand's left button is
// the program's.
#include <optional>

namespace machine {

class ButtonLatch {
 public:
  explicit ButtonLatch(bool on) : on_(on) {}

  // The hand's left button went down or up: the program's left button goes to what comes back,
  // or stays as it is.
  std::optional<bool> Left(bool down) {
    if (!on_) return down;
    // Only presses count: a release ends neither the click that holds nor the one that lets go.
    if (!down) return std::nullopt;
    held_ = !held_;
    return held_;
  }

  // Whether the latch holds the left button down now.
  bool Held() const { return held_; }

 private:
  bool on_;
  bool held_ = false;
};

}  // namespace machine
