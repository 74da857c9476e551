#pragma once
// Fingers on a touch screen as the pointer's buttons. One finger is the left button; two
// together are both, the undo. Two fingers never land at the same moment, so the first one's
// press waits a little for a second to join it; a finger lifted within that moment still
// gives its click. Where the program can take a press back (FingerDown's atOnce), the first
// finger presses at once instead, and a second within the wait takes that press back
// (kTakeBack) before both are down. Once two have pressed both buttons, lifting either lets both
// go, and the finger still down does nothing until every finger is up: it must not start a stroke.
// Times are microseconds on the host's clock; no browser here, so the rule can be tested.
#include <cstdint>
#include <vector>

namespace machine {

class FingerChord {
 public:
  // Long enough for two fingers put down together, short enough not to be felt as a lag.
  static constexpr int64_t kJoinWait = 80000;
  // Buttons as hosts number them (HeldBackReleases): left 0, right 2.
  static constexpr int kLeft = 0;
  static constexpr int kRight = 2;
  // Not buttons: what the first finger's press did is to be taken back here, or it is sure
  // now (the wait is over).
  static constexpr int kTakeBack = -1;
  static constexpr int kSure = -2;

  struct Change {
    int button = kLeft;
    bool down = false;
    bool operator==(const Change&) const = default;
  };
  using Changes = std::vector<Change>;

  // Each says which buttons change now, in order. `atOnce`: a first finger presses now.
  Changes FingerDown(int finger, int64_t now, bool atOnce = false);
  // A finger lifted, or taken by the browser (a cancel).
  Changes FingerUp(int finger);
  // The time passes: a first finger alone for kJoinWait presses the left button.
  Changes Tick(int64_t now);

  // When Tick next changes something; INT64_MAX when nothing waits.
  int64_t Deadline() const;
  // Whether this finger moves the pointer: the first one down, while it is.
  bool Leads(int finger) const { return fingers_ > 0 && finger == lead_; }
  bool Touching() const { return fingers_ > 0; }
  // Whether the first finger's press came at once and a second may still take it back.
  bool MayTakeBack() const { return phase_ == Phase::kTrying; }

 private:
  enum class Phase { kNone, kJoining, kTrying, kLeft, kBoth, kSpent };

  void Lifted();

  Phase phase_ = Phase::kNone;
  int fingers_ = 0;
  int lead_ = -1;
  int64_t firstDown_ = 0;
};

}  // namespace machine
