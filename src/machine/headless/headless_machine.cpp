/*
 * Runs the shared host loop on a clock that moves only when a wait or a script advances it, so the
 * same script sees the same times on each run. Speaker steps fall due inside AdvanceTo, through
 * one of two routes: straight from the clock's step grid, or from the audio renderer once capture
 * has begun. Both end in RunStep, which calls the step handler and logs the entries it starts.
 * Scripted pointer and key changes go through the hand first, and what it does not take of a key
 * is typed.
 */
#include "machine/headless/headless_machine.h"

#include <stdexcept>

#include "machine/pc/named_keys.h"

namespace machine {

int RecordedFrame::Pixel(int x, int y) const {
  return PlanePixel(PlanesInOrder(planes.data()), x, y);
}

HeadlessMachine::HeadlessMachine(const settings::Settings& chosen)
    : HostLoop({.hands = settings::HandSettingsOf(chosen), .clock = LoopClock::kVirtual}) {
  // Frames as on a 60 Hz display, on the clock's own units, each a whole period after the last.
  Beat().SetPeriod(kFrameUnits);
  Beat().RestartAtEachFrame();
}

// `step` only labels the log entry. With no handler set, the step passes silently and the last
// speaker frequency stays.
StepOutput HeadlessMachine::RunStep(int64_t step) {
  if (!handler_) return {};
  const StepOutput out = handler_->OnStep();
  speakerFrequency_ = out.frequency;
  if (out.started) {
    soundLog_.push_back({step, out.started->frequency, out.started->steps, out.started->gap});
  }
  return out;
}

StepOutput HeadlessMachine::StepCounter::OnStep() {
  // The number comes from the renderer's own count, because now_ still holds the time before the
  // advance while samples are rendered.
  return host_.RunStep(host_.renderer_->StepsRun());
}

int64_t HeadlessMachine::SamplesBefore(int64_t units) const {
  // The samples whose periods begin before `units`, split so the products stay small.
  const int64_t rate = renderer_->SampleRate();
  // Rounded up, so a sample beginning exactly at `units` is not counted: at 8000 samples a second,
  // half a second gives 4000 and one unit more gives 4001.
  return units / kUnitsPerSecond * rate +
         (units % kUnitsPerSecond * rate + kUnitsPerSecond - 1) / kUnitsPerSecond;
}

void HeadlessMachine::CaptureAudio(int sampleRate) {
  if (sampleRate < 8000 || sampleRate > 192000) {
    throw std::invalid_argument("capture sample rate must be 8000-192000");
  }
  renderer_ = std::make_unique<AudioRenderer>(sampleRate);
  // The new renderer takes up the sample and step counts the clock has already reached, so steps
  // already run do not run again and the log's numbering goes on.
  renderer_->Resume(SamplesBefore(now_), now_ / kStepUnits);
  captured_.clear();
}

void HeadlessMachine::AdvanceTo(int64_t units) {
  if (renderer_) {
    // Counted from the run's start, not from the length of this advance, so rounding never adds
    // up. An advance within one sample period may render nothing, yet the clock still moves.
    const int64_t count = SamplesBefore(units) - renderer_->SamplesRendered();
    if (count > 0) {
      const size_t at = captured_.size();
      captured_.resize(at + count);
      renderer_->Render(&stepCounter_, captured_.data() + at, static_cast<int>(count));
    }
    now_ = units;
    return;
  }
  // Each step boundary on the way, in order, exactly as the timer would have fired.
  for (int64_t step = now_ / kStepUnits + 1; step * kStepUnits <= units; ++step) {
    // The clock stands on the boundary before the handler runs. Going from 2.5 steps to 4 runs
    // boundaries 3 and 4, and the next advance begins at 5.
    now_ = step * kStepUnits;
    RunStep(step);
  }
  now_ = units;
}

void HeadlessMachine::Advance(int64_t microseconds) {
  // Units per second over 8000 and then 125 makes units per microsecond, with a smaller product on
  // the way; any fraction of a unit is dropped at each call.
  AdvanceTo(now_ + microseconds * (kUnitsPerSecond / 8000) / 125);
}

std::optional<KeyboardKey> KeyboardKeyNamed(std::string_view name) {
  // The keypad without Num Lock: its digits are cursor keys, 5 types nothing.
  static constexpr KeyboardKey kKeys[] = {
      {"Left", PointerKey::kLeft, NamedKey("Left")},
      {"Right", PointerKey::kRight, NamedKey("Right")},
      {"Up", PointerKey::kUp, NamedKey("Up")},
      {"Down", PointerKey::kDown, NamedKey("Down")},
      {"KP4", PointerKey::kLeft, NamedKey("Left")},
      {"KP6", PointerKey::kRight, NamedKey("Right")},
      {"KP8", PointerKey::kUp, NamedKey("Up")},
      {"KP2", PointerKey::kDown, NamedKey("Down")},
      {"KP7", PointerKey::kUpLeft, NamedKey("Home")},
      {"KP9", PointerKey::kUpRight, NamedKey("PgUp")},
      {"KP1", PointerKey::kDownLeft, NamedKey("End")},
      {"KP3", PointerKey::kDownRight, NamedKey("PgDn")},
      {"KP5", PointerKey::kLeftButton, std::nullopt},
      {"Space", PointerKey::kLeftButton, CharacterKey(' ')},
      {"Backspace", PointerKey::kRightButton, NamedKey("Backspace")},
      {"KPEnter", PointerKey::kRightButton, NamedKey("Enter")},
  };
  // Keys with a pointer meaning are looked up first, since a match among the plain named keys
  // carries no pointer key.
  for (const KeyboardKey& key : kKeys) {
    if (key.name == name) return key;
  }
  for (const NamedKeyEntry& named : kNamedKeys) {
    if (named.name == name) return KeyboardKey{named.name, std::nullopt, named.key};
  }
  return std::nullopt;
}

HostPointer HeadlessMachine::Pointer() { return Look(pointer_.x, pointer_.y); }

void HeadlessMachine::SetPointer(const HostPointer& pointer) {
  if (pointer.x != pointer_.x || pointer.y != pointer_.y) {
    Hand().HostPointerMoved(pointer.x, pointer.y);
  }
  const bool was[] = {pointer_.left, pointer_.middle, pointer_.right};
  const bool now[] = {pointer.left, pointer.middle, pointer.right};
  pointer_ = pointer;
  // Only changes reach the hand: going from left held to left and right held sends a single press,
  // button 2. Setting the same state again sends nothing.
  for (int button = 0; button < 3; ++button) {
    if (was[button] != now[button]) {
      Hand().Take(HandEvent::Mouse(button, now[button]), NowMicroseconds());
    }
  }
}

void HeadlessMachine::KeyDown(const KeyboardKey& key) {
  // A press the hand takes must not type as well. KP5 types nothing even when the hand leaves it.
  if (key.pointer && Hand().Take(HandEvent::Key(*key.pointer, true), NowMicroseconds())) return;
  if (key.typed) PushKey(*key.typed);
}

void HeadlessMachine::KeyUp(const KeyboardKey& key) {
  if (key.pointer) Hand().Take(HandEvent::Key(*key.pointer, false), NowMicroseconds());
}

void HeadlessMachine::Wait(HostWait how, int64_t /*now*/, int64_t /*until*/) {
  if (how == HostWait::kPass) {
    ++passSlots_;
    AdvanceTo(now_ + kPassUnits);
  } else if (how == HostWait::kStep) {
    // Always the next boundary, so a wait that starts on one lasts a whole step and a polling loop
    // cannot stand still.
    AdvanceTo((now_ / kStepUnits + 1) * kStepUnits);
  }
}

bool HeadlessMachine::Present(const PlaneView& planes, const ArrowState& arrow) {
  if (recording_) {
    RecordedFrame& frame = frames_.emplace_back();
    frame.microseconds = NowMicroseconds();
    CopyPlanesInOrder(planes, frame.planes.data());
    frame.arrowVisible = arrow.visible;
    frame.arrowX = arrow.x;
    frame.arrowY = arrow.y;
  }
  // Every due frame counts as shown: the beat goes on from it.
  return true;
}

}  // namespace machine
