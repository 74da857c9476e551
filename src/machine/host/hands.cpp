/*
 * Merges mouse buttons and pointer keys into the three buttons and one position the program sees.
 * Take sends each event through Flow, where the two sources are joined, the left button passes the
 * click to drag latch, and the outcome goes through the chord wait; Apply then stores it in
 * buttons_ and reports the presses. Time passes for the chord wait in Look, which brings presses
 * whose wait is over and kept releases before it fills in the pointer.
 */
#include "machine/host/hands.h"

#include <algorithm>

namespace machine {

namespace {

constexpr int kMouse = 0;
constexpr int kKeys = 1;

}  // namespace

Hands::Hands(const settings::HandSettings& chosen, std::function<void(int, int64_t)> onPress)
    : flow_{{}, ButtonLatch(chosen.clickToDrag), ChordWait(int64_t{chosen.chordWaitMs} * 1000)},
      keys_(chosen.keyboard),
      onPress_(std::move(onPress)) {}

void Hands::Flow::Change(int from, int button, bool down, int64_t now, ButtonChanges& out) {
  if (button < 0 || button > 2) return;
  const auto held = [&] { return source[kMouse][button] || source[kKeys][button]; };
  const bool before = held();
  source[from][button] = down;
  // With the mouse's left button down, pressing the left key changes nothing, and neither does
  // lifting one of the two; only the first down and the last up go on.
  if (held() == before) return;
  if (button == 0) {
    const std::optional<bool> left = latch.Left(!before);
    // An empty answer from the latch stops here: the chord wait hears nothing.
    if (left) chord.Change({0, *left}, now, out);
    return;
  }
  // A right click stays itself: it ends a drag the latch holds rather than making an undo.
  if (button == 2 && !before) LetGoOfLatch(now, out);
  chord.Change({button, !before}, now, out);
}

void Hands::Flow::LetGoOfLatch(int64_t now, ButtonChanges& out) {
  if (latch.LetGo()) chord.Change({0, false}, now, out);
}

void Hands::Latching(bool canvas, int64_t now) {
  flow_.latch.Latching(canvas);
  if (flow_.latch.Latches()) return;
  ButtonChanges changes;
  flow_.LetGoOfLatch(now, changes);
  Apply(changes, now);
}

bool Hands::Take(Flow& flow, KeyboardPointer& keys, const HandEvent& event, int64_t now,
                 ButtonChanges& out) {
  if (!event.isKey) {
    flow.Change(kMouse, event.button, event.down, now, out);
    return true;
  }
  const bool held = keys.Holds(event.key);
  const bool taken = event.down ? keys.Press(event.key, now) : keys.Release(event.key);
  if (!taken) return false;
  // Two keys stand for each button: it goes down with the first, up with the last.
  if (keys.Holds(event.key) == held) return true;
  if (event.key == PointerKey::kLeftButton) flow.Change(kKeys, 0, event.down, now, out);
  if (event.key == PointerKey::kRightButton) flow.Change(kKeys, 2, event.down, now, out);
  return true;
}

bool Hands::Take(const HandEvent& event, int64_t now) {
  ButtonChanges changes;
  const bool waited = flow_.chord.Waiting();
  const bool taken = Take(flow_, keys_, event, now, changes);
  if (!waited && flow_.chord.Waiting()) pressedAt_ = keyed_ ? *keyed_ : hostAt_;
  Apply(changes, now);
  return taken;
}

// Runs the event on copies, so the latch, the chord wait and the keys stay as they were. Lifting a
// right button whose press still waits yields only that press, so the answer is then empty.
std::optional<int> Hands::Releases(const HandEvent& event, int64_t now) const {
  Flow flow = flow_;
  KeyboardPointer keys = keys_;
  ButtonChanges changes;
  Take(flow, keys, event, now, changes);
  for (const ButtonChange& c : changes) {
    if (!c.down) return c.button;
  }
  return std::nullopt;
}

void Hands::Apply(const ButtonChanges& changes, int64_t now) {
  // A press that waited comes now: it is read where it began.
  if (pressedAt_ && changes.count > 0 && !flow_.chord.Waiting()) showPressedAt_ = true;
  for (const ButtonChange& c : changes) {
    buttons_[c.button] = c.down;
    if (c.down && onPress_) onPress_(c.button, now);
  }
}

HandPointer Hands::Look(int hostX, int hostY, const PointerDriver& driver, int64_t now) {
  ButtonChanges due;
  flow_.chord.Due(now, due);
  Apply(due, now);
  const PointerStep step = keys_.TakeStep(now);
  if (step != PointerStep{}) {
    // From where the driver has the pointer, so a range it is held in never swallows a step.
    keyed_ = Point{std::clamp(driver.X() / 2 + step.dx, 0, kPageWidth - 1),
                   std::clamp(driver.Y() + step.dy, 0, kPageHeight - 1)};
  }
  HandPointer look;
  hostAt_ = Point{hostX, hostY};
  const Point at = keyed_ ? *keyed_ : hostAt_;
  // A press at (100, 50) that waits while the pointer goes on to (104, 52) is shown at (100, 50)
  // until a look hands the buttons over.
  const Point shown = showPressedAt_ && pressedAt_ ? *pressedAt_ : at;
  look.pointer.x = shown.x;
  look.pointer.y = shown.y;
  look.pointer.left = buttons_[0];
  look.pointer.middle = buttons_[1];
  look.pointer.right = buttons_[2];
  look.buttonsRead = reads_.Looked(driver.Calls(), driver.LastFunction() == kReadPosition);
  if (look.buttonsRead) {
    // The buttons were copied above, so this look still carries the press; a release kept behind
    // it comes at the next Look.
    flow_.chord.ButtonsRead();
    if (showPressedAt_) pressedAt_.reset();
    showPressedAt_ = false;
  }
  return look;
}

}  // namespace machine
