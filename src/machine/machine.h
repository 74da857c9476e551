#pragma once
// The one door from the program to its host: pacing, presenting, clock, pointer, keys, the
// speaker's timer and pictures the host was handed. Implemented only by the hosts: machine/sdl
// (a real window), machine/web (the web app) and machine/headless (tests and the command-line
// tools), each on the shared loop of machine/host/host_loop.h. What every host needs beside it
// is in machine/host, the emulated PC parts behind it in machine/pc.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "machine/host_pictures.h"
#include "machine/pc/key_buffer.h"
#include "machine/pc/pointer_driver.h"
#include "machine/pc/screen_format.h"

namespace machine {

// Pointer reads and key polls are pass slots; at most this many happen per second.
inline constexpr int PassesPerSecond = 400;

// The pointer as the host sees it, already in picture pixels (0-319, 0-199).
struct HostPointer {
  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;
  bool middle = false;
};

// The speaker's timer: 1193180 / 2048 steps a second, about 1.7164 ms each.
inline constexpr int64_t kTimerHz = 1193180;
inline constexpr int64_t kTimerTicksPerStep = 2048;

// An entry the player has just taken, as it reports it.
struct EntryStart {
  int frequency = 0;  // Hz, 0 for silence
  int steps = 0;
  bool gap = false;  // the silent gap after an articulated note, not a sounding entry
};

// What the speaker does during the step that has just begun.
struct StepOutput {
  int frequency = 0;                  // Hz of the square wave; 0 is silence
  std::optional<EntryStart> started;  // set when an entry begins at this step boundary
  bool idle = false;                  // nothing sounds and nothing waits to: the host may rest
};

// The program's handler for the speaker's timer. The machine calls it at every step boundary
// with the audio lock held, from whatever thread keeps its time.
class StepTimerHandler {
 public:
  virtual ~StepTimerHandler() = default;
  virtual StepOutput OnStep() = 0;
};

class Machine {
 public:
  virtual ~Machine() = default;

  // One pass of a polling loop: keeps the pace, handles host events, shows a due frame
  // unless the shown page was wholly replaced since the previous poll (of either kind): a
  // loop that wipes the page and draws again must not be caught between the two.
  virtual void PassSlot() = 0;
  // A poll while waiting for sound: handles events and shows a due frame on the same rule,
  // without pacing (the headless machine moves its clock on to the next step boundary). It
  // counts as a poll for that rule too, or a picture drawn after a clear would stay unseen
  // for a whole tune.
  virtual void WaitPoll() = 0;
  // Called just before the shown page is wholly replaced (a copy or clear into it): a due
  // frame shows the page as it stands now.
  virtual void BeforeShownPageReplaced() = 0;

  // Which planes are on screen; the display calls this whenever the shown page changes.
  virtual void ShowPlanes(const PlaneView& planes) = 0;

  // The driver's own arrow, drawn only into the presented image, never into a page.
  virtual void SetArrow(bool visible, int x, int y) = 0;

  virtual HostPointer Pointer() = 0;
  // Whether a pointing device is attached: what the driver's presence probe comes down to.
  virtual bool PointingDevicePresent() = 0;

  // The pointer driver and the keyboard's type-ahead buffer behave alike on every machine;
  // the machine feeds them from its host (the driver reads Pointer(), keys are pushed).
  PointerDriver& Driver() { return driver_; }
  KeyBuffer& Keys() { return keys_; }
  // Pictures the host was handed, waiting for the program to take them.
  HostPictures& Pictures() { return pictures_; }
  // A print asked for by a key (Ctrl+P); the program takes it on the main screen.
  void RequestPrint() { printRequested_ = true; }
  bool TakePrintRequest() { return std::exchange(printRequested_, false); }

  // The program polls the keys: while it does, it is reading text (a name, a message, the
  // title's wait), and a host lets every key type as it always did. Hosts compare the count
  // from pass to pass.
  void NoteKeyPoll() { ++keyPolls_; }
  int64_t KeyPolls() const { return keyPolls_; }
  // A tool loop runs: there a click may hold its button down (click to drag); on the main
  // screen a held button would start its command again and again.
  void SetOnCanvas(bool on) { onCanvas_ = on; }
  bool OnCanvas() const { return onCanvas_; }

  // A left press the host gave at once though it may yet be taken back (a finger that a
  // second one may still join for the undo). Asked after each read with the left button down;
  // kTakenBack comes once, at the read that shows what took it back.
  enum class PressFate { kSure, kMayBeTakenBack, kTakenBack };
  virtual PressFate LeftPressFate() { return PressFate::kSure; }

  // Monotonic time in microseconds (virtual on the headless machine).
  virtual int64_t NowMicroseconds() = 0;

  // The speaker's timer handler (nullptr: none, the speaker stays silent). Takes the lock.
  virtual void SetStepTimerHandler(StepTimerHandler* handler) = 0;
  // Held while the program changes what the handler reads, so no step interleaves.
  virtual void LockAudio() = 0;
  virtual void UnlockAudio() = 0;

 private:
  PointerDriver driver_;
  KeyBuffer keys_;
  HostPictures pictures_;
  bool printRequested_ = false;
  int64_t keyPolls_ = 0;
  bool onCanvas_ = false;
};

// Holds the audio lock for a scope.
class AudioLock {
 public:
  explicit AudioLock(Machine& host) : host_(host) { host_.LockAudio(); }
  ~AudioLock() { host_.UnlockAudio(); }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  Machine& host_;
};

// The machine in use. Each program installs its own before it draws (the app its window, the
// tools and tests a headless machine); Host() without one stops the process.
Machine& Host();
// Replaces the machine in use; nullptr closes it (and its window) without another.
void Install(std::unique_ptr<Machine> machine);

}  // namespace machine
