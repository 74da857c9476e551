/*
 * Answers the web machine's calls to the browser from one shared Page, which a test fills
 * beforehand and inspects afterwards. The C functions take events from its queue, copy pixels to
 * its canvas and note waits and sounds. The audio clock is worked out from the browser's clock on
 * demand, so it must be caught up before it is read or switched.
 */
#include "fake_page.h"

#include <algorithm>
#include <cstring>

#include "machine/web/page.h"

namespace fake_page {

Page& Current() {
  static Page page;
  return page;
}

// Assigns over the same object, so a reference from Current() stays valid and sees the fresh
// values.
void Reset() { Current() = Page{}; }

void CatchUpAudio(Page& page) {
  if (page.audioRunning)
    page.audioSamples += (page.nowMs - page.audioSince) * page.audioRate / 1000;
  // Moves on even while the audio is stopped, so that a pause is not counted as played later.
  page.audioSince = page.nowMs;
}

void Page::SetAudioRunning(bool running) {
  // The time up to now belongs to the old state, so it is settled before the switch.
  CatchUpAudio(*this);
  audioRunning = running;
}

}  // namespace fake_page

using fake_page::Current;

extern "C" {

double quortel_page_now() { return Current().nowMs; }

void quortel_page_wait(int milliseconds, int forInput) {
  fake_page::Page& page = Current();
  page.waits.push_back(milliseconds);
  // As page.js's wait: an event already queued ends a wait for input at once.
  if (forInput != 0 && !page.events.empty()) return;
  page.nowMs += std::max(milliseconds, 0);
}

int quortel_page_next_event(int32_t* numbers, char* name, int nameBytes) {
  fake_page::Page& page = Current();
  if (page.events.empty()) return 0;
  const fake_page::Event event = page.events.front();
  page.events.pop_front();
  std::memcpy(numbers, event.numbers, sizeof event.numbers);
  // One byte is kept for the closing zero, so nameBytes must be at least 1.
  const size_t bytes = std::min<size_t>(event.name.size(), static_cast<size_t>(nameBytes) - 1);
  std::memcpy(name, event.name.data(), bytes);
  name[bytes] = '\0';
  return event.kind;
}

void quortel_page_canvas_size(int32_t* width, int32_t* height) {
  *width = Current().canvasW;
  *height = Current().canvasH;
}

void quortel_page_put_pixels(const uint32_t* rgba, int width, int height, int x, int y, int w,
                             int h) {
  fake_page::Page& page = Current();
  // A frame drawn for another canvas size is dropped and not counted in puts.
  if (width != page.canvasW || height != page.canvasH) return;
  page.canvas.resize(static_cast<size_t>(width) * height);
  for (int row = y; row < y + h; ++row) {
    std::memcpy(page.canvas.data() + static_cast<size_t>(row) * width + x,
                rgba + static_cast<size_t>(row) * width + x, static_cast<size_t>(w) * 4);
  }
  ++page.puts;
}

int quortel_page_audio_open() { return Current().audioRate; }
int quortel_page_audio_running() { return Current().audioRunning ? 1 : 0; }
double quortel_page_audio_now() {
  fake_page::CatchUpAudio(Current());
  return Current().audioSamples;
}
void quortel_page_audio_play(const float*, int count, double startSample) {
  Current().plays.push_back({startSample, count});
}
void quortel_page_audio_suspend() {}
void quortel_page_audio_resume() {}
void quortel_page_started() {}
void quortel_page_ended(int, const char*) {}
}
