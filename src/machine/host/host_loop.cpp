/*
 * Runs the program's pass slots and sound waits, on a paced wall clock or on a clock the host
 * moves itself. PassSlot first settles held releases and the latch, then KeepPace waits until a
 * pass is due, and after that events are pumped and the present rule is polled. KeepPace and
 * PresentIfDue share pictureChanging_, and the speaker exists on the wall clock alone.
 */
#include "machine/host/host_loop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace machine {

namespace {

bool TraceAsked() {
  const char* trace = std::getenv("QUORTEL_TRACE");
  return trace != nullptr && std::strcmp(trace, "1") == 0;
}

}  // namespace

const char* HostWaitName(HostWait how) {
  switch (how) {
    case HostWait::kSleep:
      return "sleep";
    case HostWait::kForInput:
      return "rest";
    case HostWait::kSound:
      return "sound";
    case HostWait::kBusy:
      return "yield";
    case HostWait::kPass:
      return "pass";
    case HostWait::kStep:
      return "step";
  }
  return "?";
}

// Hands calls back on presses alone, so heldBack_ learns of a press when Apply shows it, even one
// that came late out of the chord wait.
HostLoop::HostLoop(Setup setup)
    : clock_(setup.clock),
      longestBusy_(setup.longestBusy),
      trace_(TraceAsked()),
      hands_(setup.hands,
             [this](int button, int64_t now) { heldBack_.ButtonPressed(button, now); }) {
  if (clock_ == LoopClock::kWall) {
    speaker_ = std::make_unique<SpeakerClock>([this] { return NowMicroseconds(); },
                                              std::move(setup.openOutput));
  }
}

HostLoop::~HostLoop() { CloseSoundOutput(); }

void HostLoop::CloseSoundOutput() {
  if (speaker_) speaker_->CloseOutput();
}

void HostLoop::SetStepTimerHandler(StepTimerHandler* handler) {
  if (speaker_) speaker_->SetStepTimerHandler(handler);
}

void HostLoop::LockAudio() {
  if (speaker_) speaker_->Lock();
}

void HostLoop::UnlockAudio() {
  if (speaker_) speaker_->Unlock();
}

void HostLoop::HostWaits(HostWait how, int64_t now, int64_t until) {
  if (trace_) Trace("wait", HostWaitName(how), now, until);
  Wait(how, now, until);
  lastWait_ = NowMicroseconds();
}

// InputCame stands first so that it is asked on each call, even with a button down: a host may
// answer for what came since the last ask.
void HostLoop::NoteHostInput(int64_t now) {
  // A held button or key is a hand at work even while the pointer stands still.
  if (InputCame() || hands_.AnyButtonDown() || hands_.KeyHeld()) NoteInput(pacer_, now);
}

// Loops because a wait may end before a pass is due, on input or for a frame; each turn plans anew
// from a fresh clock reading. The answer is the kind of the last wait, or kNone when a pass was
// due at once.
PassWait HostLoop::KeepPace() {
  PassWait waited = PassWait::kNone;
  for (;;) {
    const int64_t now = NowMicroseconds();
    const int64_t frameDue = pictureChanging_ ? beat_.NextDue() : INT64_MAX;
    pacer_.longestRest = LongestRest(now);
    const PassPlan plan = PlanPass(pacer_, now, std::min(frameDue, WakeBy()));
    if (plan.wait == PassWait::kNone) {
      if (longestBusy_ > 0 && now - lastWait_ >= longestBusy_) HostWaits(HostWait::kBusy, now, now);
      return waited;
    }
    HostWaits(plan.wait == PassWait::kForInput ? HostWait::kForInput : HostWait::kSleep, now,
              plan.until);
    waited = plan.wait;
    const int64_t woke = NowMicroseconds();
    NoteHostInput(woke);
    WaitEnded(pacer_, woke);
  }
}

void HostLoop::PassSlot() {
  heldBack_.PassBegins(NowMicroseconds());
  hands_.PassBegins(KeyPolls());
  hands_.Latching(OnCanvas(), NowMicroseconds());
  if (clock_ == LoopClock::kVirtual) {
    if (trace_) Trace("pass", "virtual", NowMicroseconds(), 0);
    const int64_t now = NowMicroseconds();
    HostWaits(HostWait::kPass, now, now);
    presentRule_.Poll();
    return;
  }
  const PassWait waited = KeepPace();
  const int64_t now = NowMicroseconds();
  // The host is asked for events once a wakeup, not once a pass: a rest has just asked it,
  // and the passes of a burst happen at one moment. Events already queued are always handled.
  const bool burstGoesOn = waited == PassWait::kNone && pacer_.nextPass <= pacer_.owedUntil;
  // After a sleep the host is asked; after a rest it is not, and with no wait only when nextPass
  // lies beyond owedUntil.
  const bool askHost = waited == PassWait::kSleep || (waited == PassWait::kNone && !burstGoesOn);
  const bool lastDue = TakePass(pacer_, now);
  if (trace_) Trace("pass", lastDue ? "last" : "burst", now, pacer_.nextPass);
  // speaker_ needs no null check here, since a virtual clock has returned above.
  speaker_->Poll();
  speaker_->RestOutputIfIdle();
  if (askHost || EventsQueued()) PumpEvents();
  NoteHostInput(now);
  // Leaving the canvas may have let go of a held button.
  ShowLatch(hands_.LatchHeld());
  // A burst's passes all run at once; its frame shows the page as the last of them left it.
  presentRule_.Poll(lastDue);
}

void HostLoop::WaitPoll() {
  if (clock_ == LoopClock::kVirtual) {
    hands_.Latching(OnCanvas(), NowMicroseconds());
    const int64_t now = NowMicroseconds();
    HostWaits(HostWait::kStep, now, now);
    presentRule_.Poll();
    return;
  }
  heldBack_.PassBegins(NowMicroseconds());
  hands_.Latching(OnCanvas(), NowMicroseconds());
  const int64_t now = NowMicroseconds();
  HostWaits(HostWait::kSound, now, now + speaker_->WaitRest());
  speaker_->Poll();
  PumpEvents();
  NoteHostInput(NowMicroseconds());
  presentRule_.Poll();
}

void HostLoop::PresentIfDue() {
  if (shown_.plane[0] == nullptr) return;
  const int64_t now = FrameClock();
  if (!beat_.Due(now)) return;
  // A frame that was the same leaves the beat where it was and keeps KeepPace from waking for
  // frames; the next poll to get here tries again.
  pictureChanging_ = Present(shown_, arrow_);
  if (trace_) Trace("present", pictureChanging_ ? "drawn" : "same", NowMicroseconds(), 0);
  if (pictureChanging_) beat_.Drawn(now);
}

HostPointer HostLoop::Look(int x, int y, bool undoHeld) {
  hands_.Latching(OnCanvas(), NowMicroseconds());
  HandPointer look = hands_.Look(x, y, Driver(), NowMicroseconds());
  // Ctrl+Z is joined in after the hand, so it never enters buttons_ and AnyButtonDown does not see
  // it.
  look.pointer.middle = look.pointer.middle || undoHeld;
  if (look.buttonsRead) heldBack_.ButtonsRead();
  return look.pointer;
}

void HostLoop::Trace(std::string_view kind, std::string_view what, int64_t a, int64_t b) {
  // A string_view need not end in a zero, so its length is passed along for %.*s.
  std::fprintf(stderr, "quortel-trace: %.*s %.*s %lld %lld\n", static_cast<int>(kind.size()),
               kind.data(), static_cast<int>(what.size()), what.data(), static_cast<long long>(a),
               static_cast<long long>(b));
}

}  // namespace machine
