#pragma once
// SDL's sound output: its callback keeps the speaker's timer, rendering each buffer through
// the audio renderer. SDL's lock on the device is the audio lock while it is open.
#include <SDL.h>

#include <memory>

#include "machine/host/speaker_clock.h"
#include "machine/machine.h"
#include "machine/pc/audio_renderer.h"

namespace machine {

class AudioDevice : public AudioOutput {
 public:
  static constexpr int kSampleRate = 48000;
  // Small buffers, so that a foreground wait sees the queue move in small steps.
  static constexpr int kBufferFrames = 512;

  // Starts SDL's audio and opens the default output; nullptr when there is none (the
  // machine then keeps the timer by the wall clock).
  static std::unique_ptr<AudioDevice> Open();
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Never on SDL's disk driver: a capture must hold the whole run, and opening it again
  // starts its file afresh.
  bool MayRest() const override { return mayRest_; }
  bool Resting() const override { return device_ == 0; }
  void Rest() override;
  bool Wake() override;

  void Lock() override {
    if (device_) SDL_LockAudioDevice(device_);
  }
  void Unlock() override {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  void SetHandler(StepTimerHandler* handler) override;

  int SampleRate() const { return renderer_->SampleRate(); }
  // Under the lock.
  int64_t StepsRun() const { return renderer_->StepsRun(); }
  int64_t IdleSteps() const override { return renderer_->IdleSteps(); }

 private:
  AudioDevice() = default;
  bool OpenOutput();
  static void Fill(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  bool mayRest_ = true;
  std::unique_ptr<AudioRenderer> renderer_;
  StepTimerHandler* handler_ = nullptr;
};

}  // namespace machine
