// Sound synthesis: a minute of audio through the renderer, against the minute it lasts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "machine/pc/audio_renderer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kSeconds = 60;
constexpr double kTarget = 0.005;

struct Entry {
  int frequency;
  int steps;
};

// The start-up jingle "L8MLO2CMSBP10GAO1L16GGO2L8CP1P1P1" as the player queues it (sounding
// parts and articulation gaps), over and over.
// clang-format off
const std::vector<Entry> kJingle = {
    {262, 150}, {494, 112}, {0, 37},  {0, 120}, {392, 112}, {0, 37},   {440, 112}, {0, 37},
    {196, 55},  {0, 18},    {196, 55}, {0, 18}, {262, 112}, {0, 37},   {0, 1200},  {0, 1200},
    {0, 1200}};

class Looping : public machine::StepTimerHandler {
 public:
  explicit Looping(std::vector<Entry> entries) : entries_(std::move(entries)) {}
  machine::StepOutput OnStep() override {
    machine::StepOutput out;
    if (left_ == 0) {
      const Entry& e = entries_[next_];
      next_ = (next_ + 1) % entries_.size();
      left_ = e.steps;
      frequency_ = e.frequency;
      out.started = machine::EntryStart{e.frequency, e.steps, false};
    }
    --left_;
    out.frequency = frequency_;
    return out;
  }

 private:
  std::vector<Entry> entries_;
  size_t next_ = 0;
  int left_ = 0;
  int frequency_ = 0;
};
// clang-format on

// A minute in device-sized buffers, per iteration; the counter is compute time / audio time.
void RenderMinute(benchmark::State& state, const std::vector<Entry>& entries, const char* what) {
  std::vector<float> buffer(512);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Looping timer(entries);
    machine::AudioRenderer renderer(kRate);
    for (int64_t done = 0; done < int64_t{kRate} * kSeconds; done += 512) {
      renderer.Render(&timer, buffer.data(), 512);
      benchmark::DoNotOptimize(buffer.data());
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double ratio = seconds / (static_cast<double>(state.iterations()) * kSeconds);
  state.counters["compute_per_audio"] = ratio;
  std::printf("  %s: compute / audio time %.5f (target <= %.3f: %s)\n", what, ratio, kTarget,
              ratio <= kTarget ? "met" : "MISSED");
}

void BM_SynthesiseJingleMinute(benchmark::State& state) {
  RenderMinute(state, kJingle, "jingle, 60 s at 48 kHz");
}
BENCHMARK(BM_SynthesiseJingleMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

// The hardest case for the band-limited edges: the highest note of the tune language.
void BM_SynthesiseHighNoteMinute(benchmark::State& state) {
  RenderMinute(state, {{7902, 1000}}, "7902 Hz without a rest, 60 s at 48 kHz");
}
BENCHMARK(BM_SynthesiseHighNoteMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
