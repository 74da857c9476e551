#pragma once
// A machine without a screen, on the shared host loop (machine/host/host_loop.h) with a virtual
// clock: it advances one pass slot per poll and to the next speaker step per sound-wait poll.
//
// It implements: a scripted pointer and keyboard, through the hand's settings as the window
// takes them (the keyboard pointer, click to drag, the chord wait), a machine with or without
// a pointing device, every presented frame and every started sound entry recorded, and the
// speaker rendered into samples on request.
// It lacks: a screen, a wall clock, and a host's event queue (a script's press and release
// come when it says, so no release is ever held back).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "machine/host/host_loop.h"
#include "machine/machine.h"
#include "machine/pc/audio_renderer.h"
#include "settings/settings.h"

namespace machine {

struct RecordedFrame {
  int64_t microseconds = 0;
  std::array<uint8_t, kPlaneCount * kPlaneBytes> planes{};  // plane 0 first
  bool arrowVisible = false;
  int arrowX = 0;
  int arrowY = 0;

  int Pixel(int x, int y) const;
};

// A sound entry as it started: at step boundary `step` of the run.
struct RecordedEntry {
  int64_t step = 0;
  int frequency = 0;
  int steps = 0;
  bool gap = false;
  bool operator==(const RecordedEntry&) const = default;
};

// A key of the keyboard a script holds down, by name: the named keys (<Up>, <Enter> ...),
// Space, the keypad's KP1-KP9 and KPEnter. It may stand for the keyboard pointer's key and,
// when the pointer does not take it, types what the window's keyboard types without Num Lock.
struct KeyboardKey {
  std::string_view name;
  std::optional<PointerKey> pointer;
  std::optional<Key> typed;
};
std::optional<KeyboardKey> KeyboardKeyNamed(std::string_view name);

class HeadlessMachine : public HostLoop {
 public:
  // The hand's settings: click to drag, the keyboard pointer, the chord wait.
  explicit HeadlessMachine(const settings::Settings& chosen = {});

  // The clock counts units of 1 / (1193180 * PassesPerSecond) s, so that both a pass slot
  // and a speaker step are whole numbers of units.
  static constexpr int64_t kUnitsPerSecond = kTimerHz * PassesPerSecond;
  static constexpr int64_t kPassUnits = kTimerHz;
  static constexpr int64_t kStepUnits = kTimerTicksPerStep * PassesPerSecond;
  // Frames are due this often, as on a 60 Hz display.
  static constexpr int64_t kFrameUnits = kUnitsPerSecond / 60;
  // The same, rounded up to whole microseconds: advancing this far makes a frame due.
  static constexpr int64_t kFrameMicroseconds = (kFrameUnits * 125 + 59658) / 59659;

  HostPointer Pointer() override;
  bool PointingDevicePresent() override { return pointingDevice_; }
  int64_t NowMicroseconds() override { return now_ * 125 / (kUnitsPerSecond / 8000); }
  void SetStepTimerHandler(StepTimerHandler* handler) override { handler_ = handler; }
  void LockAudio() override {}  // one thread: the timer runs inside the clock's advances
  void UnlockAudio() override {}

  // Script side. The pointer as the hand has it: its buttons go through the hand's settings
  // to what Pointer() gives the program.
  void SetPointer(const HostPointer& pointer);
  const HostPointer& HandPointer() const { return pointer_; }
  // A key held down or let go; with the keyboard pointer it may move or click instead of
  // typing (a release types nothing).
  void KeyDown(const KeyboardKey& key);
  void KeyUp(const KeyboardKey& key);
  // A machine without a pointing device: the driver's probe finds none.
  void SetPointingDevice(bool present) { pointingDevice_ = present; }
  // A key typed now; says false when the full buffer dropped it.
  bool PushKey(Key key) { return Keys().Push(key); }
  // The arrow as the driver last set it.
  bool ArrowVisible() const { return Arrow().visible; }
  int ArrowX() const { return Arrow().x; }
  int ArrowY() const { return Arrow().y; }
  // Moves the clock on, running the speaker steps that fall due on the way.
  void Advance(int64_t microseconds);
  int64_t NowUnits() const { return now_; }
  // Step boundaries passed since the run began.
  int64_t Steps() const { return now_ / kStepUnits; }
  const std::vector<RecordedFrame>& Frames() const { return frames_; }
  void ClearFrames() { frames_.clear(); }
  // Keep recording frames (off by default: most runs never look at them).
  void RecordFrames(bool on) { recording_ = on; }
  int64_t PassSlots() const { return passSlots_; }
  const std::vector<RecordedEntry>& SoundLog() const { return soundLog_; }
  void ClearSoundLog() { soundLog_.clear(); }
  // The frequency the speaker sounds now (0: silent).
  int SpeakerFrequency() const { return speakerFrequency_; }

  // From now on every advance of the clock also renders the speaker's sound, sampleRate
  // samples a second (8000-192000), and the renderer's sample counting keeps the timer instead
  // of the tick grid: a step runs with the sample whose period holds its boundary, so up to
  // one sample period before the clock reaches the boundary (never after; the same steps in
  // the same order, numbered alike in SoundLog). Sample i of CapturedAudio() covers the i-th
  // sample period from the moment capture began, heard about Speaker::kHalfStep samples late.
  void CaptureAudio(int sampleRate);
  const std::vector<float>& CapturedAudio() const { return captured_; }
  // Lets go of the samples taken so far; the next ones follow on from them.
  void ClearCapturedAudio() { captured_.clear(); }

 private:
  // Hands the renderer's steps to RunStep.
  class StepCounter : public StepTimerHandler {
   public:
    explicit StepCounter(HeadlessMachine& host) : host_(host) {}
    StepOutput OnStep() override;

   private:
    HeadlessMachine& host_;
  };

  // The loop's wants. Nothing is queued: a script's events are taken as they come.
  void PumpEvents() override {}
  void Wait(HostWait how, int64_t now, int64_t until) override;
  bool Present(const PlaneView& planes, const ArrowState& arrow) override;
  int64_t FrameClock() override { return now_; }

  void AdvanceTo(int64_t units);
  StepOutput RunStep(int64_t step);
  int64_t SamplesBefore(int64_t units) const;

  int64_t now_ = 0;
  int64_t passSlots_ = 0;
  bool recording_ = false;
  HostPointer pointer_{};
  bool pointingDevice_ = true;
  std::vector<RecordedFrame> frames_;
  StepTimerHandler* handler_ = nullptr;
  int speakerFrequency_ = 0;
  std::vector<RecordedEntry> soundLog_;
  std::unique_ptr<AudioRenderer> renderer_;
  StepCounter stepCounter_{*this};
  std::vector<float> captured_;
};

}  // namespace machine
