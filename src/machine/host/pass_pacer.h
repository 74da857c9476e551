#pragma once
// When a real window's polling loops get their passes. On average a pass falls due every
// 1/PassesPerSecond s, but a wakeup per pass costs more than the passes themselves. So while
// nothing comes from the host the machine rests: it waits for input, at most a little while,
// and then runs every pass that fell due meanwhile back to back. Input wakes it at once, and
// for a while after input each pass gets its own wakeup again, so strokes follow the hand.
// Times are microseconds on the machine's clock. No SDL here, so the decisions can be tested.
#include <cstdint>

#include "machine/machine.h"

namespace machine {

inline constexpr int64_t kPassMicroseconds = 1000000 / PassesPerSecond;
// The longest rest between two wakeups.
inline constexpr int64_t kRestMicroseconds = 25000;
// How long input keeps a wakeup per pass.
inline constexpr int64_t kLivelyMicroseconds = 1000000;

struct PassPacer {
  int64_t nextPass = 0;               // when the next pass falls due
  int64_t owedUntil = INT64_MIN;      // passes due by then are run without waiting
  int64_t lastInput = INT64_MIN / 2;  // the last host event, or a button still held
  // A host with nothing to show may rest longer.
  int64_t longestRest = kRestMicroseconds;
};

enum class PassWait {
  kNone,      // run the pass now
  kSleep,     // sleep until `until`
  kForInput,  // wait for input, at most until `until`
};

struct PassPlan {
  PassWait wait = PassWait::kNone;
  int64_t until = 0;
};

// What to do before the pass asked for at `now`. `frameDue` is when a frame should next be
// shown while the picture is changing, or INT64_MAX when nothing is waiting to be shown:
// a rest never stretches past it.
PassPlan PlanPass(const PassPacer& pacer, int64_t now, int64_t frameDue);
// The machine's own wait ended at `now`: every pass due by then is owed.
void WaitEnded(PassPacer& pacer, int64_t now);
// Input arrived (or a button is held) at `now`.
void NoteInput(PassPacer& pacer, int64_t now);
// The pass runs at `now`. A pass more than one slot late that is not owed starts the beat
// afresh rather than leave a backlog to rush through (the loop was busy, or waited for
// sound). Says whether this is the last pass due now: a burst's frame is shown at its end.
bool TakePass(PassPacer& pacer, int64_t now);

}  // namespace machine
