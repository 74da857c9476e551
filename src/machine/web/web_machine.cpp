#include "machine/web/web_machine.h"

#include <algorithm>

#include "core/cp437.h"
#include "machine/host/window_mapping.h"
#include "machine/pc/named_keys.h"
#include "machine/web/page.h"
#include "machine/web/web_audio.h"

namespace machine {

namespace {

// However busy the program, the page gets the thread back this often, to take events and put
// frames on screen.
constexpr int64_t kLongestBusy = 20000;  // microseconds
constexpr int kNameBytes = 16;

}  // namespace

WebMachine::WebMachine()
    : startMs_(quortel_page_now()),
      speaker_([this] { return NowMicroseconds(); },
               [this]() -> std::unique_ptr<AudioOutput> {
                 std::unique_ptr<WebAudio> audio = WebAudio::Open();
                 audio_ = audio.get();
                 return audio;
               }) {
  int32_t width = 0, height = 0;
  quortel_page_canvas_size(&width, &height);
  canvasW_ = width;
  canvasH_ = height;
  presenter_.Resize(width, height);
  // Until the pointer moves it rests in the middle, as a freshly reset driver's does.
  pointerX_ = canvasW_ / 2;
  pointerY_ = canvasH_ / 2;
  lastYield_ = NowMicroseconds();
}

WebMachine::~WebMachine() { speaker_.CloseOutput(); }

int64_t WebMachine::NowMicroseconds() {
  return static_cast<int64_t>((quortel_page_now() - startMs_) * 1000.0);
}

void WebMachine::Yield(int64_t microseconds, bool forInput) {
  // Whole milliseconds, rounded up: waking early would only mean waiting again.
  const int ms = static_cast<int>(std::max<int64_t>(0, (microseconds + 999) / 1000));
  quortel_page_wait(ms, forInput ? 1 : 0);
  lastYield_ = NowMicroseconds();
}

PassWait WebMachine::KeepPace() {
  PassWait waited = PassWait::kNone;
  for (;;) {
    const int64_t now = NowMicroseconds();
    // A rest ends in time for a due frame and for a finger's join wait.
    const int64_t frameDue = pictureChanging_ ? frameBeat_.NextDue() : INT64_MAX;
    const PassPlan plan = PlanPass(pacer_, now, std::min(frameDue, fingers_.Deadline()));
    if (plan.wait == PassWait::kNone) {
      if (now - lastYield_ >= kLongestBusy) Yield(0, false);
      return waited;
    }
    Yield(plan.until - now, plan.wait == PassWait::kForInput);
    waited = plan.wait;
    const int64_t woke = NowMicroseconds();
    PumpEvents();
    NoteHostInput(woke);
    WaitEnded(pacer_, woke);
  }
}

void WebMachine::NoteHostInput(int64_t now) {
  // A held button (or finger) is a hand at work even while it stands still.
  const bool held = buttons_.left || buttons_.right || buttons_.middle || undoHeld_ ||
                    fingers_.Touching();
  if (inputArrived_ || held) NoteInput(pacer_, now);
  inputArrived_ = false;
}

void WebMachine::PassSlot() {
  heldBack_.PassBegins(NowMicroseconds());
  KeepPace();
  const int64_t now = NowMicroseconds();
  const bool lastDue = TakePass(pacer_, now);
  PumpSound();
  speaker_.RestOutputIfIdle();
  PumpEvents();
  NoteHostInput(now);
  // A burst's passes all run at once; its frame shows the page as the last of them left it.
  presentRule_.Poll(lastDue);
}

void WebMachine::WaitPoll() {
  heldBack_.PassBegins(NowMicroseconds());
  Yield(speaker_.WaitRest(), false);
  PumpSound();
  PumpEvents();
  NoteHostInput(NowMicroseconds());
  presentRule_.Poll();
}

void WebMachine::PumpSound() {
  if (audio_ && speaker_.OutputOpen()) audio_->LookAtClock();
  speaker_.RunDueSteps();
  if (audio_ && speaker_.OutputKeepsTime()) audio_->Pump();
}

void WebMachine::PresentIfDue() {
  if (shown_.plane[0] == nullptr) return;
  const int64_t now = NowMicroseconds();
  if (!frameBeat_.Due(now)) return;
  pictureChanging_ = presenter_.Present(shown_, arrow_);
  if (pictureChanging_) frameBeat_.Drawn(now);
}

void WebMachine::AddChanges(const FingerChord::Changes& changes) {
  for (const FingerChord::Change& change : changes) {
    events_.push_back({Event::kButton, change.button, change.down ? 1 : 0});
  }
  // The finger's way during the join wait comes after its press, so a stroke starts where
  // the finger landed.
  if (changes.empty()) return;
  events_.insert(events_.end(), joinMoves_.begin(), joinMoves_.end());
  joinMoves_.clear();
}

void WebMachine::TakePageEvents() {
  int32_t n[4];
  char name[kNameBytes];
  for (;;) {
    const int kind = quortel_page_next_event(n, name, kNameBytes);
    if (kind == page::kNoEvent) break;
    inputArrived_ = inputArrived_ || kind != page::kResize;
    // Fingers carry the time they moved, in milliseconds on the same clock: a join wait that
    // ran out before a finger lifted pressed first.
    const bool finger = kind >= page::kFingerDown && kind <= page::kFingerUp;
    const int64_t movedAt = static_cast<int64_t>((n[3] - startMs_) * 1000.0);
    if (finger) AddChanges(fingers_.Tick(movedAt));
    switch (kind) {
      case page::kMove:
        events_.push_back({Event::kMove, n[0], n[1]});
        break;
      case page::kButton:
        events_.push_back({Event::kButton, n[0], n[1]});
        break;
      case page::kFingerDown: {
        const FingerChord::Changes changes = fingers_.FingerDown(n[0], movedAt);
        if (fingers_.Leads(n[0]) && changes.empty()) events_.push_back({Event::kMove, n[1], n[2]});
        AddChanges(changes);
        break;
      }
      case page::kFingerMove:
        if (!fingers_.Leads(n[0])) break;
        if (fingers_.Deadline() != INT64_MAX) {
          joinMoves_.push_back({Event::kMove, n[1], n[2]});
        } else {
          events_.push_back({Event::kMove, n[1], n[2]});
        }
        break;
      case page::kFingerUp:
        AddChanges(fingers_.FingerUp(n[0]));
        break;
      case page::kCharacter: {
        // Code 0 never stands for a character: it marks a key without one.
        const int code = core::Cp437FromUnicode(static_cast<char32_t>(n[0]));
        if (code > 0) events_.push_back({Event::kKey, code, 0});
        break;
      }
      case page::kNamedKey:
        if (const std::optional<Key> key = FindNamedKey(name)) {
          events_.push_back({Event::kKey, key->code, key->scanCode});
        }
        break;
      case page::kUndo:
        events_.push_back({Event::kUndo, n[0], 0});
        break;
      case page::kResize:
        events_.push_back({Event::kResize, n[0], n[1]});
        break;
      default:
        break;
    }
  }
  AddChanges(fingers_.Tick(NowMicroseconds()));
}

void WebMachine::PumpEvents() {
  TakePageEvents();
  while (!events_.empty()) {
    const Event event = events_.front();
    if (event.kind == Event::kButton && event.b == 0 && heldBack_.ButtonReleaseWaits(event.a)) {
      break;
    }
    if (event.kind == Event::kUndo && event.a == 0 && heldBack_.KeyReleaseWaits()) break;
    // A press is read where it happened: the pointer moves on once the program has seen it.
    if (event.kind == Event::kMove && heldBack_.PressUnread()) break;
    events_.pop_front();
    Handle(event);
  }
}

void WebMachine::Handle(const Event& event) {
  switch (event.kind) {
    case Event::kMove:
      pointerX_ = event.a;
      pointerY_ = event.b;
      break;
    case Event::kButton: {
      const bool down = event.b != 0;
      if (event.a == 0) buttons_.left = down;
      if (event.a == 1) buttons_.middle = down;
      if (event.a == 2) buttons_.right = down;
      if (down) heldBack_.ButtonPressed(event.a, NowMicroseconds());
      break;
    }
    case Event::kKey:
      Keys().Push({static_cast<uint8_t>(event.a), static_cast<uint8_t>(event.b)});
      break;
    case Event::kUndo:
      if (!undoHeld_ && event.a != 0) heldBack_.UndoBegan(NowMicroseconds());
      undoHeld_ = event.a != 0;
      break;
    case Event::kResize:
      canvasW_ = event.a;
      canvasH_ = event.b;
      presenter_.Resize(canvasW_, canvasH_);
      break;
  }
}

HostPointer WebMachine::Pointer() {
  const PicturePoint point = WindowToPicture(pointerX_, pointerY_, FitPicture(canvasW_, canvasH_));
  HostPointer pointer = buttons_;
  pointer.x = point.x;
  pointer.y = point.y;
  pointer.middle = pointer.middle || undoHeld_;
  heldBack_.PointerLooked(Driver().Calls(), Driver().LastFunction() == kReadPosition);
  return pointer;
}

}  // namespace machine
