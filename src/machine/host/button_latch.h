#pragma once
// Click to drag, for a hand that cannot hold a button: on the canvas a left click presses the
// program's left button and keeps it down until the next left click lets it go. Elsewhere (the
// main screen, where a held button would run a command again and again) and when off, the
// hand's left button is the program's.
#include <optional>

namespace machine {

class ButtonLatch {
 public:
  explicit ButtonLatch(bool on) : on_(on) {}

  // Whether a click may hold now: the setting is on and a tool loop runs.
  void Latching(bool canvas) { latching_ = on_ && canvas; }
  bool Latches() const { return latching_; }

  // The hand's left button went down or up: the program's left button goes to what comes back,
  // or stays as it is.
  std::optional<bool> Left(bool down) {
    if (down) {
      // The next press lets go; the click that holds, and that one, end as no change.
      const bool lets = held_;
      held_ = !held_ && latching_;
      endsAsNoChange_ = lets || held_;
      return !lets;
    }
    if (!endsAsNoChange_) return false;
    endsAsNoChange_ = false;
    return std::nullopt;
  }

  // Lets go of a held button (the canvas is left, or the right button wants to be itself);
  // says whether it held.
  bool LetGo() {
    const bool was = held_;
    held_ = false;
    return was;
  }

  bool Held() const { return held_; }

 private:
  bool on_;
  bool latching_ = false;
  bool held_ = false;
  bool endsAsNoChange_ = false;  // the click now down holds or lets go: its release is no change
};

}  // namespace machine
