#pragma once
// The machine in the web app, on the shared host loop (machine/host/host_loop.h): it paces the
// polling loops by yielding to the browser, takes the browser's pointer, finger and key events,
// shows the visual page on its canvas when a frame is due and sounds the speaker through
// WebAudio.
//
// It implements: the mouse and pen with their three buttons, fingers as buttons
// (finger_chord.h; in a tool loop the first presses at once, LeftPressFate), the keys and
// typed text (an on-screen keyboard's too), Ctrl+Z as the middle button, the hand's settings
// from the web app's address (--keyboard, --click-to-drag, --chord-wait), sound, and pictures
// the app hands over (app/web/sharing.cpp).
// It lacks: the window's settings (full screen at start, --grab; the app has its own full
// screen button), a title to show the click-to-drag latch in, and an end on a closed tab (the
// app is simply gone).
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "machine/host/finger_chord.h"
#include "machine/host/host_loop.h"
#include "machine/host/keyboard_pointer.h"
#include "machine/machine.h"
#include "machine/web/canvas_presenter.h"
#include "settings/settings.h"

namespace machine {

class WebMachine : public HostLoop {
 public:
  // The hand's settings and --nosound are the web app's; the window's change nothing here.
  explicit WebMachine(const settings::Settings& chosen = {});
  WebMachine(const WebMachine&) = delete;
  WebMachine& operator=(const WebMachine&) = delete;

  HostPointer Pointer() override;
  // A browser always has a pointer, a finger or a mouse, behind it.
  bool PointingDevicePresent() override { return true; }
  int64_t NowMicroseconds() override;

 private:
  // An event as the machine handles it, queued in order: a release whose press the program
  // has not read yet holds back everything behind it.
  struct Event {
    enum Kind { kMove, kButton, kKey, kPointerKey, kUndo, kResize, kTakeBack, kSure } kind;
    int a = 0;
    int b = 0;
    int c = 0;
  };

  // The loop's wants.
  void PumpEvents() override;
  void Wait(HostWait how, int64_t now, int64_t until) override;
  bool Present(const PlaneView& planes, const ArrowState& arrow) override;
  bool InputCame() override;
  // The web app's queue is read at every pass: reading it costs nothing.
  bool EventsQueued() override { return true; }
  // A rest ends in time for a finger's join wait.
  int64_t WakeBy() override { return fingers_.Deadline(); }
  PressFate LeftPressFate() override;
  // Longer once nothing has been drawn or sounding for a while and no finger or Ctrl+Z is at
  // work.
  int64_t LongestRest(int64_t now) override;

  void Yield(int64_t microseconds, bool forInput);
  void TakePageEvents();
  void AddChanges(const FingerChord::Changes& changes);
  // The hand's event an event is, if any.
  static std::optional<HandEvent> HandEventOf(const Event& event);
  void Handle(const Event& event);
  void HandlePointerKey(const Event& event);
  void TraceWebEvent(const Event& event);

  double startMs_;  // the browser's clock when the machine began
  bool inputArrived_ = false;
  CanvasPresenter presenter_;
  int64_t lastDrawn_ = 0;  // when a frame last reached the canvas

  int canvasW_ = 0;
  int canvasH_ = 0;
  int pointerX_ = 0;
  int pointerY_ = 0;
  bool undoHeld_ = false;  // Ctrl+Z: the middle button
  // Typed keys still to come from a key press the keyboard pointer took: they type nothing.
  int swallowTyped_ = 0;
  FingerChord fingers_;
  std::deque<Event> events_;
  std::vector<Event> joinMoves_;  // the first finger's moves while a second may still join
  // Where the first finger landed and where it is now, while its press may be taken back.
  Event landedAt_{Event::kMove};
  Event leadAt_{Event::kMove};
  // A finger's press handled that may yet be taken back, and a take-back handled, not yet
  // asked about: as the events are handled, for the chord runs ahead of them.
  bool mayTakeBack_ = false;
  bool tookBack_ = false;
};

}  // namespace machine
