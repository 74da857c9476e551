#pragma once
// The host's sound output: its callback keeps the speaker's timer, rendering each buffer
// through the audio renderer. SDL's lock on the device is the audio lock.
#include <SDL.h>

#include <memory>

#include "machine/audio_renderer.h"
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

  void Lock() { SDL_LockAudioDevice(device_); }
  void Unlock() { SDL_UnlockAudioDevice(device_); }
  // Takes the lock.
  void SetHandler(StepTimerHandler* handler);

  int SampleRate() const { return renderer_->SampleRate(); }
  // Under the lock.
  int64_t StepsRun() const { return renderer_->StepsRun(); }

 private:
  AudioDevice() = default;
  static void Fill(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<AudioRenderer> renderer_;
  StepTimerHandler* handler_ = nullptr;
};

}  // namespace machine
