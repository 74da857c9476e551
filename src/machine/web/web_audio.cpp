#include "machine/web/web_audio.h"

#include <algorithm>
#include <cmath>

#include "machine/web/page.h"

namespace machine {

namespace {

// Queued sound starts this far past the clock, so its first buffer is never late.
constexpr double kLeadSeconds = 0.01;

}  // namespace

std::unique_ptr<WebAudio> WebAudio::Open() {
  const int rate = quortel_page_audio_open();
  if (rate < 8000 || rate > 192000) return nullptr;
  return std::unique_ptr<WebAudio>(new WebAudio(rate));
}

WebAudio::WebAudio(int sampleRate)
    : rate_(sampleRate), renderer_(std::make_unique<AudioRenderer>(sampleRate)) {}

void WebAudio::Rest() {
  rested_ = true;
  quortel_page_audio_suspend();
}

bool WebAudio::Wake() {
  rested_ = false;
  fresh_ = true;
  quortel_page_audio_resume();
  LookAtClock();
  return true;
}

void WebAudio::LookAtClock() { running_ = quortel_page_audio_running() != 0; }

void WebAudio::Pump() {
  if (Resting()) {
    fresh_ = true;
    return;
  }
  const int64_t now = static_cast<int64_t>(std::floor(quortel_page_audio_now()));
  const int64_t lead = static_cast<int64_t>(kLeadSeconds * rate_);
  if (fresh_) {
    // The wall clock kept the timer until now; the renderer goes on from here.
    queuedUntil_ = now + lead;
    fresh_ = false;
  }
  // Late (the browser was busy): the steps of the time missed still run, unheard, so the player
  // keeps to real time as the wall clock would.
  while (queuedUntil_ < now) {
    const int count = static_cast<int>(std::min<int64_t>(kBufferFrames, now - queuedUntil_));
    renderer_->Render(handler_, buffer_.data(), count);
    queuedUntil_ += count;
  }
  const int64_t until = now + static_cast<int64_t>(kAheadSeconds * rate_);
  while (queuedUntil_ < until) {
    renderer_->Render(handler_, buffer_.data(), kBufferFrames);
    // Rests are digital silence: nothing to queue.
    const bool silent =
        std::all_of(buffer_.begin(), buffer_.end(), [](float sample) { return sample == 0.0f; });
    if (!silent) {
      quortel_page_audio_play(buffer_.data(), kBufferFrames, static_cast<double>(queuedUntil_));
    }
    queuedUntil_ += kBufferFrames;
  }
}

}  // namespace machine
