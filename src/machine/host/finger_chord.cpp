#include "machine/host/finger_chord.h"

namespace machine {

FingerChord::Changes FingerChord::FingerDown(int finger, int64_t now) {
  ++fingers_;
  switch (phase_) {
    case Phase::kNone:
      phase_ = Phase::kJoining;
      lead_ = finger;
      firstDown_ = now;
      return {};
    case Phase::kJoining:
      phase_ = Phase::kBoth;
      return {{kLeft, true}, {kRight, true}};
    default:
      // A finger more while one draws, or while the undo is held, changes nothing.
      return {};
  }
}

void FingerChord::Lifted() {
  if (fingers_ > 0) --fingers_;
}

FingerChord::Changes FingerChord::FingerUp(int finger) {
  if (fingers_ == 0) return {};
  Lifted();
  Changes changes;
  switch (phase_) {
    case Phase::kJoining:
      // A tap quicker than the wait: its click is a press and a release.
      changes = {{kLeft, true}, {kLeft, false}};
      phase_ = Phase::kSpent;
      break;
    case Phase::kLeft:
      if (finger != lead_) return {};
      changes = {{kLeft, false}};
      phase_ = Phase::kSpent;
      break;
    case Phase::kBoth:
      changes = {{kLeft, false}, {kRight, false}};
      phase_ = Phase::kSpent;
      break;
    default:
      break;
  }
  if (fingers_ == 0) phase_ = Phase::kNone;
  return changes;
}

FingerChord::Changes FingerChord::Tick(int64_t now) {
  if (phase_ != Phase::kJoining || now - firstDown_ < kJoinWait) return {};
  phase_ = Phase::kLeft;
  return {{kLeft, true}};
}

int64_t FingerChord::Deadline() const {
  return phase_ == Phase::kJoining ? firstDown_ + kJoinWait : INT64_MAX;
}

}  // namespace machine
