#pragma once
// The host's sound output: its callback keeps the speaker's timer, rendering each buffer
// through the audio renderer. SDL's lock on the device is the audio lock.
#include <SDL.h>

#include <memory>

#include "machine/pc/audio_renderer.h"
#include "machine/machine.h"

namespace machine {

class AudioDevice {
 public:
  static constexpr int kSampleRate = 48000;
  // Small buffers, so that a foreground wait sees the queue move in small steps.
  static constexpr int kBufferFrames = 512;

  // Starts SDL's audio and opens the default output; nullptr when there is none (the
  // machine then keeps the timer by the wall clock).
  static std::unique_ptr<AudioDevice> Open();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // An open device wakes its thread for every buffer, silence or not. While the program makes
  // no sound the machine closes it (the wall clock keeps the timer meanwhile) and opens it
  // again before the next sound is queued. Not on SDL's disk driver: a capture must hold the
  // whole run, and opening it again starts its file afresh.
  bool MayRest() const { return mayRest_; }
  bool Resting() const { return device_ == 0; }
  void Rest();
  // False when the output cannot be opened again; the device then stays at rest.
  bool Wake();

  void Lock() {
    if (device_) SDL_LockAudioDevice(device_);
  }
  void Unlock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  // Takes the lock.
  void SetHandler(StepTimerHandler* handler);

  int SampleRate() const { return renderer_->SampleRate(); }
  // Under the lock.
  int64_t StepsRun() const { return renderer_->StepsRun(); }
  int64_t IdleSteps() const { return renderer_->IdleSteps(); }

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
