/*
 * Plans the wait before a pass and keeps the beat in a shared PassPacer: a wait's end is noted by
 * WaitEnded before TakePass, which then counts off the owed passes one slot at a time.
 */
#include "machine/host/pass_pacer.h"

#include <algorithm>

namespace machine {

PassPlan PlanPass(const PassPacer& pacer, int64_t now, int64_t frameDue) {
  if (pacer.nextPass <= pacer.owedUntil || now >= pacer.nextPass) return {PassWait::kNone, now};
  if (now - pacer.lastInput < kLivelyMicroseconds) return {PassWait::kSleep, pacer.nextPass};
  const int64_t until = std::min(now + pacer.longestRest, frameDue);
  // The later of the two wins, so a frame due before the next pass cannot end the rest early.
  return {PassWait::kForInput, std::max(until, pacer.nextPass)};
}

void WaitEnded(PassPacer& pacer, int64_t now) {
  // Far later than any wait of ours: the host stalled, and that time is not owed.
  if (now - pacer.nextPass > pacer.longestRest + kPassMicroseconds) pacer.nextPass = now;
  pacer.owedUntil = now;
}

void NoteInput(PassPacer& pacer, int64_t now) { pacer.lastInput = std::max(pacer.lastInput, now); }

bool TakePass(PassPacer& pacer, int64_t now) {
  if (pacer.nextPass <= pacer.owedUntil || now - pacer.nextPass < kPassMicroseconds) {
    pacer.nextPass += kPassMicroseconds;
  } else {
    pacer.nextPass = now + kPassMicroseconds;
  }
  return pacer.nextPass > pacer.owedUntil;
}

}  // namespace machine
