#pragma once
// The one loop every host runs. A pass slot and a sound-wait poll go the same way on every host:
// the hand (its buttons and keys through the settings), the releases held back until the
// program has read their press, the pacing of passes, the present rule, the frame beat and the
// speaker's timer all live here. A host derives from HostLoop and supplies only its clock
// (NowMicroseconds), its events (PumpEvents), its wait (Wait) and its present (Present), plus
// Pointer(), which maps its pointer into picture pixels and hands it to Look().
//
// QUORTEL_TRACE=1 in the environment logs every pass, wait, event and present to stderr, a short
// line each; unset, tracing costs a branch.
#include <cstdint>
#include <memory>
#include <string_view>

#include "machine/host/hands.h"
#include "machine/host/held_back_releases.h"
#include "machine/host/pass_pacer.h"
#include "machine/host/present_rule.h"
#include "machine/host/shown_frame.h"
#include "machine/host/speaker_clock.h"
#include "machine/machine.h"
#include "settings/hand_settings.h"

namespace machine {

// How a host's clock runs.
enum class LoopClock {
  // The wall clock: passes are paced (pass_pacer.h) and the speaker's timer is kept by a sound
  // output or by the clock (speaker_clock.h).
  kWall,
  // A clock that moves only when the host waits: a pass slot's wait moves it one slot on, a
  // sound wait's to the next speaker step. Nothing is paced; the host runs the speaker's steps
  // as its clock passes them.
  kVirtual,
};

// What a host is asked to wait for.
enum class HostWait {
  kSleep,     // a pass's wait on the wall clock: until `until`, input or not
  kForInput,  // a rest: until input comes, at most until `until`
  kSound,     // a sound-wait poll's rest, `until - now` long
  kBusy,      // no wait due, but the host has been busy for its longest stretch: yield a moment
  kPass,      // a virtual clock: one pass slot on
  kStep,      // a virtual clock: on to the next speaker step
};
const char* HostWaitName(HostWait how);

class HostLoop : public Machine {
 public:
  struct Setup {
    settings::HandSettings hands;
    LoopClock clock = LoopClock::kWall;
    // On the wall clock: how the host opens its sound output (nullptr from it: none).
    SpeakerClock::OpenOutput openOutput = nullptr;
    // A host that must get its wait at least this often, busy or not (the web app gives the
    // browser its thread back); 0: never asked.
    int64_t longestBusy = 0;
  };
  explicit HostLoop(Setup setup);
  ~HostLoop() override;

  void PassSlot() override;
  void WaitPoll() override;
  void BeforeShownPageReplaced() override { presentRule_.BeforeShownPageReplaced(); }
  void ShowPlanes(const PlaneView& planes) override { shown_ = planes; }
  void SetArrow(bool visible, int x, int y) override { arrow_ = {visible, x, y}; }
  // On the wall clock, the speaker clock's; a host on a virtual clock keeps its own.
  void SetStepTimerHandler(StepTimerHandler* handler) override;
  void LockAudio() override;
  void UnlockAudio() override;

  // Whether click to drag holds the left button down.
  bool LatchHeld() const { return hands_.LatchHeld(); }
  // The driver's arrow as it was last set.
  const ArrowState& Arrow() const { return arrow_; }

 protected:
  // --- What the host supplies (NowMicroseconds, Machine's, is its clock) ----------------------
  // Takes the host's queued events: the hand's through Hand(), a release held back while
  // HeldBack() says it waits (the events behind it wait with it), keys into Keys().
  virtual void PumpEvents() = 0;
  // Waits as `how` says, from `now` until `until`, and takes what came meanwhile as the host
  // wants (kForInput, kSleep and kSound; kBusy and the virtual clock's need not).
  virtual void Wait(HostWait how, int64_t now, int64_t until) = 0;
  // Puts the frame on the host's screen unless it shows exactly that already; says whether it
  // drew (the frame beat moves only then).
  virtual bool Present(const PlaneView& planes, const ArrowState& arrow) = 0;
  // Optional. Whether input reached the host since the last ask, or a hand is at work that the
  // Hand() does not know of (a finger down, Ctrl+Z held): the pacer keeps a pass a wakeup.
  virtual bool InputCame() { return false; }
  // Whether events are queued already: a pass of a burst handles them too.
  virtual bool EventsQueued() { return false; }
  // A rest ends by then too (a finger's join wait).
  virtual int64_t WakeBy() { return INT64_MAX; }
  // How long a rest may last at `now`; the passes due meanwhile are run after it all the same.
  virtual int64_t LongestRest(int64_t /*now*/) { return kRestMicroseconds; }
  // The click to drag latch as it stands at the end of a pass, for a host that shows it.
  virtual void ShowLatch(bool /*held*/) {}
  // The clock the frame beat keeps to; the host's own, by default in microseconds.
  virtual int64_t FrameClock() { return NowMicroseconds(); }

  // --- What the loop gives the host ------------------------------------------------------------
  Hands& Hand() { return hands_; }
  HeldBackReleases& HeldBack() { return heldBack_; }
  FrameBeat& Beat() { return beat_; }
  // The wall clock's speaker (nullptr on a virtual clock).
  SpeakerClock* Speaker() { return speaker_.get(); }
  const SpeakerClock* Speaker() const { return speaker_.get(); }
  // The pointer for Pointer(): the host's point in picture pixels through the hand, with the
  // middle button held by `undoHeld` too (Ctrl+Z).
  HostPointer Look(int x, int y, bool undoHeld = false);
  // Closes the sound output, waiting for its thread: a host's destructor calls it first.
  void CloseSoundOutput();

  // Tracing: whether it is on, and one event's line ("event " then the words given).
  bool Tracing() const { return trace_; }
  void TraceEvent(std::string_view what, int a = 0, int b = 0) {
    if (trace_) Trace("event", what, a, b);
  }

 private:
  PassWait KeepPace();
  void HostWaits(HostWait how, int64_t now, int64_t until);
  void NoteHostInput(int64_t now);
  void PresentIfDue();
  void Trace(std::string_view kind, std::string_view what, int64_t a, int64_t b);

  const LoopClock clock_;
  const int64_t longestBusy_;
  const bool trace_;
  HeldBackReleases heldBack_;
  // Every press of a program button the hand makes is held back's.
  Hands hands_;
  PassPacer pacer_;
  int64_t lastWait_ = 0;  // when the host last waited (for longestBusy_)

  FrameBeat beat_;
  bool pictureChanging_ = false;  // the last due frame differed from the one before
  PresentRule presentRule_{[this] { PresentIfDue(); }};
  PlaneView shown_{};
  ArrowState arrow_{};

  // The speaker's timer: a sound output's callback, or the wall clock at each poll.
  std::unique_ptr<SpeakerClock> speaker_;
};

}  // namespace machine
