#include "machine/web/web_machine.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/cp437.h"
#include "machine/host/window_mapping.h"
#include "machine/pc/named_keys.h"
#include "machine/web/page.h"
#include "machine/web/web_audio.h"

namespace machine {

namespace {

// However busy the program, the browser gets the thread back this often, to take events and put
// frames on screen.
constexpr int64_t kLongestBusy = 20000;  // microseconds
// Once nothing has been drawn or sounded for a while, a rest may last this long: a browser tab
// woken every few milliseconds for passes that change nothing costs the device's battery.
// Input still ends it at once, and the passes due meanwhile run after it.
constexpr int64_t kQuietBeforeSleep = 2000000;
constexpr int64_t kSleepingRest = 250000;
constexpr int kNameBytes = 16;

// The keyboard pointer's keys by their DOM codes, whatever Num Lock says, as the window has
// them: the arrows and the keypad's digits move, Space and keypad 5 are the left button,
// Backspace and keypad Enter the right.
std::optional<PointerKey> PointerKeyOfCode(std::string_view code) {
  struct Entry {
    std::string_view code;
    PointerKey key;
  };
  static constexpr Entry kPointerKeys[] = {
      {"ArrowLeft", PointerKey::kLeft},
      {"Numpad4", PointerKey::kLeft},
      {"ArrowRight", PointerKey::kRight},
      {"Numpad6", PointerKey::kRight},
      {"ArrowUp", PointerKey::kUp},
      {"Numpad8", PointerKey::kUp},
      {"ArrowDown", PointerKey::kDown},
      {"Numpad2", PointerKey::kDown},
      {"Numpad7", PointerKey::kUpLeft},
      {"Numpad9", PointerKey::kUpRight},
      {"Numpad1", PointerKey::kDownLeft},
      {"Numpad3", PointerKey::kDownRight},
      {"Space", PointerKey::kLeftButton},
      {"Numpad5", PointerKey::kLeftButton},
      {"Backspace", PointerKey::kRightButton},
      {"NumpadEnter", PointerKey::kRightButton},
  };
  for (const Entry& entry : kPointerKeys) {
    if (entry.code == code) return entry.key;
  }
  return std::nullopt;
}

}  // namespace

WebMachine::WebMachine(const settings::Settings& chosen)
    : HostLoop({.hands = settings::HandSettingsOf(chosen),
                .clock = LoopClock::kWall,
                .openOutput = [silent = chosen.noSound]() -> std::unique_ptr<AudioOutput> {
                  if (silent) return nullptr;
                  return WebAudio::Open();
                },
                .longestBusy = kLongestBusy}),
      startMs_(quortel_page_now()) {
  int32_t width = 0, height = 0;
  quortel_page_canvas_size(&width, &height);
  canvasW_ = width;
  canvasH_ = height;
  presenter_.Resize(width, height);
  // Until the pointer moves it rests in the middle, as a freshly reset driver's does.
  pointerX_ = canvasW_ / 2;
  pointerY_ = canvasH_ / 2;
}

int64_t WebMachine::NowMicroseconds() {
  return static_cast<int64_t>((quortel_page_now() - startMs_) * 1000.0);
}

void WebMachine::Yield(int64_t microseconds, bool forInput) {
  // Whole milliseconds, rounded up: waking early would only mean waiting again.
  const int ms = static_cast<int>(std::max<int64_t>(0, (microseconds + 999) / 1000));
  quortel_page_wait(ms, forInput ? 1 : 0);
}

bool WebMachine::Present(const PlaneView& planes, const ArrowState& arrow) {
  const bool drawn = presenter_.Present(planes, arrow);
  if (drawn) lastDrawn_ = NowMicroseconds();
  return drawn;
}

int64_t WebMachine::LongestRest(int64_t now) {
  const bool sounding = Speaker() != nullptr && Speaker()->OutputKeepsTime();
  const bool quiet =
      now - lastDrawn_ >= kQuietBeforeSleep && !sounding && !undoHeld_ && !fingers_.Touching();
  return quiet ? kSleepingRest : kRestMicroseconds;
}

void WebMachine::Wait(HostWait how, int64_t now, int64_t until) {
  switch (how) {
    case HostWait::kSleep:
    case HostWait::kForInput:
      Yield(until - now, how == HostWait::kForInput);
      PumpEvents();
      break;
    case HostWait::kSound:
      Yield(until - now, false);
      break;
    case HostWait::kBusy:
      Yield(0, false);
      break;
    default:
      break;
  }
}

bool WebMachine::InputCame() {
  // A finger down, or Ctrl+Z held, is a hand at work even while it stands still.
  const bool came = inputArrived_ || undoHeld_ || fingers_.Touching();
  inputArrived_ = false;
  return came;
}

void WebMachine::AddChanges(const FingerChord::Changes& changes) {
  bool tookBack = false;
  for (const FingerChord::Change& change : changes) {
    if (change.button == FingerChord::kSure) {
      events_.push_back({Event::kSure});
      continue;
    }
    if (change.button == FingerChord::kTakeBack) {
      // Both fingers are read where the first landed, as when its press waited for the second.
      events_.push_back(landedAt_);
      events_.push_back({Event::kTakeBack});
      tookBack = true;
      continue;
    }
    // A press that may be taken back says so (c) as it is handled.
    const bool mayTakeBack = change.down && fingers_.MayTakeBack();
    events_.push_back({Event::kButton, change.button, change.down ? 1 : 0, mayTakeBack ? 1 : 0});
  }
  if (tookBack) events_.push_back(leadAt_);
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
        // Only a tool loop can take a press back; elsewhere the first finger waits as ever.
        const FingerChord::Changes changes = fingers_.FingerDown(n[0], movedAt, OnCanvas());
        if (fingers_.Leads(n[0]) && (changes.empty() || fingers_.MayTakeBack())) {
          landedAt_ = leadAt_ = {Event::kMove, n[1], n[2]};
          events_.push_back(landedAt_);
        }
        AddChanges(changes);
        break;
      }
      case page::kFingerMove:
        if (!fingers_.Leads(n[0])) break;
        leadAt_ = {Event::kMove, n[1], n[2]};
        if (fingers_.Deadline() != INT64_MAX && !fingers_.MayTakeBack()) {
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
        // Dropped or not, it may be the typed key of a pointer key's press.
        events_.push_back({Event::kKey, std::max(code, 0), 0});
        break;
      }
      case page::kNamedKey: {
        const std::optional<Key> key = FindNamedKey(name);
        events_.push_back({Event::kKey, key ? key->code : 0, key ? key->scanCode : 0});
        break;
      }
      case page::kPointerKey:
        if (const std::optional<PointerKey> key = PointerKeyOfCode(name)) {
          // Down or up, a repeat and Ctrl or Alt in one number; the typed keys after it.
          const int flags = (n[0] != 0 ? 1 : 0) | (n[1] != 0 ? 2 : 0) | (n[2] != 0 ? 4 : 0);
          events_.push_back({Event::kPointerKey, static_cast<int>(*key), flags, n[3]});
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

std::optional<HandEvent> WebMachine::HandEventOf(const Event& event) {
  if (event.kind == Event::kButton) return HandEvent::Mouse(event.a, event.b != 0);
  if (event.kind != Event::kPointerKey) return std::nullopt;
  const bool down = (event.b & 1) != 0;
  // A repeat is no new press; a Ctrl or Alt combination is never the pointer's.
  if (down && (event.b & 6) != 0) return std::nullopt;
  return HandEvent::Key(static_cast<PointerKey>(event.a), down);
}

void WebMachine::PumpEvents() {
  TakePageEvents();
  while (!events_.empty()) {
    const Event event = events_.front();
    // Whatever would let a program button go (a mouse release, a key's, a click that ends a
    // drag) waits while that button's press is unread.
    if (const std::optional<HandEvent> hand = HandEventOf(event)) {
      const std::optional<int> released = Hand().Releases(*hand, NowMicroseconds());
      if (released && HeldBack().ButtonReleaseWaits(*released)) break;
    }
    const bool keyUp = (event.kind == Event::kUndo && event.a == 0) ||
                       (event.kind == Event::kPointerKey && (event.b & 1) == 0);
    if (keyUp && HeldBack().KeyReleaseWaits()) break;
    // A press is read where it happened: the pointer moves on once the program has seen it.
    if (event.kind == Event::kMove && HeldBack().PressUnread()) break;
    events_.pop_front();
    if (Tracing()) TraceWebEvent(event);
    Handle(event);
  }
}

void WebMachine::Handle(const Event& event) {
  switch (event.kind) {
    case Event::kMove: {
      pointerX_ = event.a;
      pointerY_ = event.b;
      const PicturePoint point =
          WindowToPicture(pointerX_, pointerY_, FitPicture(canvasW_, canvasH_));
      Hand().HostPointerMoved(point.x, point.y);
      break;
    }
    case Event::kButton:
      if (event.a == FingerChord::kLeft) mayTakeBack_ = event.c != 0;
      Hand().Take(HandEvent::Mouse(event.a, event.b != 0), NowMicroseconds());
      break;
    case Event::kKey:
      if (swallowTyped_ > 0) {
        --swallowTyped_;
        break;
      }
      if (event.a != 0 || event.b != 0) {
        Keys().Push({static_cast<uint8_t>(event.a), static_cast<uint8_t>(event.b)});
      }
      break;
    case Event::kPointerKey:
      HandlePointerKey(event);
      break;
    case Event::kUndo:
      if (!undoHeld_ && event.a != 0) HeldBack().UndoBegan(NowMicroseconds());
      undoHeld_ = event.a != 0;
      break;
    case Event::kResize:
      canvasW_ = event.a;
      canvasH_ = event.b;
      presenter_.Resize(canvasW_, canvasH_);
      break;
    case Event::kTakeBack:
      tookBack_ = mayTakeBack_;
      mayTakeBack_ = false;
      break;
    case Event::kSure:
      mayTakeBack_ = false;
      break;
  }
}

Machine::PressFate WebMachine::LeftPressFate() {
  if (std::exchange(tookBack_, false)) return PressFate::kTakenBack;
  return mayTakeBack_ ? PressFate::kMayBeTakenBack : PressFate::kSure;
}

void WebMachine::HandlePointerKey(const Event& event) {
  const PointerKey key = static_cast<PointerKey>(event.a);
  const bool down = (event.b & 1) != 0;
  const bool repeat = (event.b & 2) != 0;
  bool taken = false;
  if (const std::optional<HandEvent> hand = HandEventOf(event)) {
    taken = Hand().Take(*hand, NowMicroseconds());
  } else if (repeat) {
    // The repeats of a key the pointer took type nothing either.
    taken = Hand().KeyHeld(key);
  }
  // A key the pointer takes (a move or a button) types nothing.
  if (down) swallowTyped_ = taken ? event.c : 0;
}

void WebMachine::TraceWebEvent(const Event& event) {
  static constexpr const char* kNames[] = {"move", "button", "key",       "pointer-key",
                                           "undo", "resize", "take-back", "sure"};
  TraceEvent(kNames[event.kind], event.a, event.b);
}

HostPointer WebMachine::Pointer() {
  const PicturePoint point = WindowToPicture(pointerX_, pointerY_, FitPicture(canvasW_, canvasH_));
  return Look(point.x, point.y, undoHeld_);
}

}  // namespace machine
