#pragma once
// Fingers on a touch screen as the pointer's buttons. One finger is the left button; two
// together are both, the undo. Two fingers never land at the same moment, so the first one's
// press waits a little for a second to join it; a finger lifted within that moment still
// gives its click. Once two have pressed both buttons, lifting either lets both go, and the
// finger still down does nothing until every finger is up: it must not start a stroke.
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

  struct Change {
    int button = kLeft;
    bool down = false;
    bool operator==(const Change&) const = default;
  };
  using Changes = std::vector<Change>;

  // Each says which buttons change now, in order.
  Changes FingerDown(int finger, int64_t now);
  // A finger lifted, or taken by the browser (a cancel).
  Changes FingerUp(int finger);
  // The time passes: a first finger alone for kJoinWait presses the left button.
  Changes Tick(int64_t now);

  // When Tick next changes something; INT64_MAX when nothing waits.
  int64_t Deadline() const;
  // Whether this finger moves the pointer: the first one down, while it is.
  bool Leads(int finger) const { return fingers_ > 0 && finger == lead_; }
  bool Touching() const { return fingers_ > 0; }

 private:
  enum class Phase { kNone, kJoining, kLeft, kBoth, kSpent };

  void Lifted();

  Phase phase_ = Phase::kNone;
  int fingers_ = 0;
  int lead_ = -1;
  int64_t firstDown_ = 0;
};

}  // namespace machine
