#include "machine/sdl/audio_device.h"

#include <cstring>

#ifdef QUORTEL_ALSA
#include <alsa/asoundlib.h>
#endif

namespace machine {
namespace {

#ifdef QUORTEL_ALSA
// SDL loads the same libasound.so.2 this program links, so this handler is the one it calls.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA's default device names card 0, and opening it prints ALSA's own
// eight lines before the open fails, on every start. Where SDL's ALSA driver lists no device
// at all they are kept quiet for the open (which still works where a default is set up
// without a card; otherwise the program runs silent, as with any missing output). With a
// device listed ALSA's messages about it are left as they are.
SDL_AudioDeviceID OpenDefaultOutput(const SDL_AudioSpec& want, SDL_AudioSpec& have) {
#ifdef QUORTEL_ALSA
  const char* driver = SDL_GetCurrentAudioDriver();
  const bool quiet =
      driver != nullptr && std::strcmp(driver, "alsa") == 0 && SDL_GetNumAudioDevices(0) == 0;
  if (quiet) snd_lib_error_set_handler(&IgnoreAlsaError);
#endif
  // Render at the device's own rate rather than have SDL resample; any rate works.
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
#ifdef QUORTEL_ALSA
  if (quiet) snd_lib_error_set_handler(nullptr);
#endif
  return device;
}

}  // namespace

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
  device_ = OpenDefaultOutput(want, have);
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
