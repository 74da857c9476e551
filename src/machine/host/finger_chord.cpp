/*
 * Turns fingers landing, lifting and waiting into button changes with a small state machine.
 * FingerDown, FingerUp and Tick each move phase_ and return the changes to pass on, in that order,
 * while Deadline says when Tick is next needed. The finger count outlives the chord, so once a
 * chord or click is spent, a new press begins only after every finger is up.
 */
#include "machine/host/finger_chord.h"

namespace machine {

FingerChord::Changes FingerChord::FingerDown(int finger, int64_t now, bool atOnce) {
  ++fingers_;
  switch (phase_) {
    case Phase::kNone:
      lead_ = finger;
      firstDown_ = now;
      if (atOnce) {
        phase_ = Phase::kTrying;
        return {{kLeft, true}};
      }
      phase_ = Phase::kJoining;
      return {};
    case Phase::kJoining:
      phase_ = Phase::kBoth;
      return {{kLeft, true}, {kRight, true}};
    case Phase::kTrying:
      phase_ = Phase::kBoth;
      return {{kTakeBack, true}, {kRight, true}};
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
    case Phase::kTrying:
    case Phase::kLeft:
      // A second finger lifting during the stroke leaves the left button down; only the first
      // one's lift releases it.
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
  const bool waiting = phase_ == Phase::kJoining || phase_ == Phase::kTrying;
  if (!waiting || now - firstDown_ < kJoinWait) return {};
  // A first finger down at 1000000 is due at 1080000. In kTrying it has pressed already, so it
  // gets kSure in place of a second press.
  const bool pressed = phase_ == Phase::kTrying;
  phase_ = Phase::kLeft;
  if (pressed) return {{kSure, true}};
  return {{kLeft, true}};
}

int64_t FingerChord::Deadline() const {
  const bool waiting = phase_ == Phase::kJoining || phase_ == Phase::kTrying;
  return waiting ? firstDown_ + kJoinWait : INT64_MAX;
}

}  // namespace machine
