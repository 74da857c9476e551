#pragma once
// A browser side for the web machine to run on natively: a clock that moves only when the machine
// waits, a queue of events the test fills, and the canvas the machine draws on.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace fake_page {

struct Event {
  int kind = 0;
  int32_t numbers[4] = {};
  std::string name;
};

struct Page {
  double nowMs = 1000;
  std::deque<Event> events;
  int canvasW = 640;
  int canvasH = 480;
  // The canvas as the machine's rectangles left it, RGBA words.
  std::vector<uint32_t> canvas;
  int puts = 0;
  std::vector<int> waits;  // the milliseconds of every wait, in order
  int audioRate = 0;       // 0: no audio to be had
  bool audioRunning = false;
  // The audio clock in samples: it moves with the browser's clock while it runs.
  double audioSamples = 0;
  double audioSince = 0;  // the browser's clock when the audio clock was last brought up to date
  struct Play {
    double startSample;
    int count;
  };
  std::vector<Play> plays;
  void SetAudioRunning(bool running);
};

// The browser side the machine talks to; a fresh one for each test.
Page& Current();
void Reset();
// Brings the audio clock up to the browser's clock.
void CatchUpAudio(Page& page);

}  // namespace fake_page
