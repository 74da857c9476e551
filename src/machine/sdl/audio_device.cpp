#include "machine/sdl/audio_device.h"

namespace machine {

std::unique_ptr<AudioDevice> AudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  std::unique_ptr<AudioDevice> audio(new AudioDevice);
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &AudioDevice::Fill;
  want.userdata = audio.get();
  SDL_AudioSpec have{};
  // Render at the device's own rate rather than have SDL resample; any rate works.
  audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio->device_ == 0 || have.freq < 8000 || have.freq > 192000) {
    if (audio->device_ != 0) SDL_CloseAudioDevice(audio->device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  audio->renderer_ = std::make_unique<AudioRenderer>(have.freq);
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

AudioDevice::~AudioDevice() {
  // Closing waits for the callback to finish, so nothing runs the handler afterwards.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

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
