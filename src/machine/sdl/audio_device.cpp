#include "machine/sdl/audio_device.h"

#include <cstring>

namespace machine {

std::unique_ptr<AudioDevice> AudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  std::unique_ptr<AudioDevice> audio(new AudioDevice);
  if (!audio->OpenOutput()) {
    audio.reset();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  audio->mayRest_ = driver == nullptr || std::strcmp(driver, "disk") != 0;
  return audio;
}

bool AudioDevice::OpenOutput() {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &AudioDevice::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Render at the device's own rate rather than have SDL resample; any rate works.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0 || have.freq < 8000 || have.freq > 192000) {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    return false;
  }
  // A fresh renderer: the speaker is silent whenever the device opens.
  renderer_ = std::make_unique<AudioRenderer>(have.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

AudioDevice::~AudioDevice() {
  // Closing waits for the callback to finish, so nothing runs the handler afterwards.
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Rest() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

bool AudioDevice::Wake() { return device_ != 0 || OpenOutput(); }

void AudioDevice::SetHandler(StepTimerHandler* handler) {
  Lock();
  handler_ = handler;
  Unlock();
}

void AudioDevice::Fill(void* self, Uint8* stream, int bytes) {
  // SDL holds the device's lock around this call: steps never interleave with an append.
  AudioDevice& audio = *static_cast<AudioDevice*>(self);
  audio.renderer_->Render(audio.handler_, reinterpret_cast<float*>(stream),
                          bytes / static_cast<int>(sizeof(float)));
}

}  // namespace machine
