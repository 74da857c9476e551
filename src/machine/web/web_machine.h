#pragma once
// The machine in a web page: paces the polling loops by yielding to the browser, takes the
// page's pointer, finger and key events, shows the visual page on its canvas when a frame is
// due and sounds the speaker through WebAudio.
#include <cstdint>
#include <deque>
#include <vector>

#include "machine/host/finger_chord.h"
#include "machine/host/held_back_releases.h"
#include "machine/host/pass_pacer.h"
#include "machine/host/present_rule.h"
#include "machine/host/shown_frame.h"
#include "machine/host/speaker_clock.h"
#include "machine/machine.h"
#include "machine/web/canvas_presenter.h"

namespace machine {

class WebAudio;

class WebMachine : public Machine {
 public:
  WebMachine();
  ~WebMachine() override;
  WebMachine(const WebMachine&) = delete;
  WebMachine& operator=(const WebMachine&) = delete;

  void PassSlot() override;
  void WaitPoll() override;
  void BeforeShownPageReplaced() override { presentRule_.BeforeShownPageReplaced(); }
  void ShowPlanes(const PlaneView& planes) override { shown_ = planes; }
  void SetArrow(bool visible, int x, int y) override { arrow_ = {visible, x, y}; }
  HostPointer Pointer() override;
  // A page always has a pointer, a finger or a mouse, behind it.
  bool PointingDevicePresent() override { return true; }
  int64_t NowMicroseconds() override;
  void SetStepTimerHandler(StepTimerHandler* handler) override {
    speaker_.SetStepTimerHandler(handler);
  }
  void LockAudio() override { speaker_.Lock(); }
  void UnlockAudio() override { speaker_.Unlock(); }

 private:
  // An event as the machine handles it, queued in order: a release whose press the program
  // has not read yet holds back everything behind it.
  struct Event {
    enum Kind { kMove, kButton, kKey, kUndo, kResize } kind;
    int a = 0;
    int b = 0;
  };

  PassWait KeepPace();
  void Yield(int64_t microseconds, bool forInput);
  void TakePageEvents();
  void AddChanges(const FingerChord::Changes& changes);
  void PumpEvents();
  void Handle(const Event& event);
  void NoteHostInput(int64_t now);
  void PumpSound();
  void PresentIfDue();

  double startMs_;  // the page's clock when the machine began
  PassPacer pacer_;
  int64_t lastYield_ = 0;
  bool inputArrived_ = false;

  FrameBeat frameBeat_;
  bool pictureChanging_ = false;
  PresentRule presentRule_{[this] { PresentIfDue(); }};
  PlaneView shown_{};
  ArrowState arrow_{};
  CanvasPresenter presenter_;

  int canvasW_ = 0;
  int canvasH_ = 0;
  int pointerX_ = 0;
  int pointerY_ = 0;
  HostPointer buttons_{};
  bool undoHeld_ = false;  // Ctrl+Z: the middle button
  FingerChord fingers_;
  std::deque<Event> events_;
  std::vector<Event> joinMoves_;  // the first finger's moves while a second may still join
  HeldBackReleases heldBack_;

  WebAudio* audio_ = nullptr;  // owned by speaker_
  SpeakerClock speaker_;
};

}  // namespace machine
