#pragma once
// The web app's sound: the speaker rendered as the window renders it, into short buffers queued
// on a WebAudio clock a little ahead of it. A web app has no audio thread of its own to hand, so
// the program's own passes render what falls due. Until the browser lets the app sound (after
// the first tap or key), and whenever its audio clock stalls, the output counts as resting and
// the wall clock keeps the speaker's timer.
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/host/speaker_clock.h"
#include "machine/pc/audio_renderer.h"

namespace machine {

class WebAudio : public AudioOutput {
 public:
  // How far ahead of the audio clock sound is queued: enough for a pass slot's lateness,
  // little enough that what is drawn keeps up with what is heard.
  static constexpr double kAheadSeconds = 0.06;
  // Rendered and queued a buffer at a time.
  static constexpr int kBufferFrames = 512;

  // nullptr when the browser has no audio.
  static std::unique_ptr<WebAudio> Open();

  void SetHandler(StepTimerHandler* handler) override { handler_ = handler; }
  // One thread: the steps run only inside Pump, never while the program holds the lock.
  void Lock() override {}
  void Unlock() override {}
  bool MayRest() const override { return true; }
  bool Resting() const override { return rested_ || !running_; }
  void Rest() override;
  bool Wake() override;
  int64_t IdleSteps() const override { return renderer_->IdleSteps(); }

  // Whether the audio clock runs now: at a poll, outside the audio lock.
  void BeforePoll() override { LookAtClock(); }
  // Renders and queues everything due up to kAheadSeconds past the audio clock.
  void AfterPoll() override { Pump(); }

 private:
  explicit WebAudio(int sampleRate);
  void LookAtClock();
  void Pump();

  int rate_;
  bool rested_ = false;
  // Whether the audio clock ran at the last look. Looked at only at polls and in Wake, so the
  // audio lock is taken and given back on the same side.
  bool running_ = false;
  bool fresh_ = true;  // no sound queued since the clock last started
  std::unique_ptr<AudioRenderer> renderer_;
  StepTimerHandler* handler_ = nullptr;
  int64_t queuedUntil_ = 0;  // in samples on the audio clock
  std::vector<float> buffer_ = std::vector<float>(kBufferFrames);
};

}  // namespace machine
