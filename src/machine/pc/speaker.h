#pragma once
// The PC speaker as heard through a small loudspeaker: the timer's square wave at the pitch its
// divider really gives, band-limited so that high notes do not alias, through a gentle
// high-pass and low-pass, and exact digital silence when it rests.
#include <array>
#include <cstdint>
#include <vector>

namespace machine {

// The pitch the timer sounds for a requested frequency: 1193180 / floor(1193180 / f).
double TimerFrequency(int frequency);

class Speaker {
 public:
  // Peak level of the bare square wave; the filters' overshoot on low notes stays below twice
  // this (about -12 dBFS).
  static constexpr double kLevel = 0.125;
  // Half the length of the band-limited step, in samples: also the output's delay.
  static constexpr int kHalfStep = 8;

  explicit Speaker(int sampleRate);

  // Time inside a sample period is counted in units of 1 / (sampleRate * 1193180) s, so that
  // a sample period (1193180 units), a timer tick (sampleRate units) and a speaker step
  // (2048 * sampleRate units) are all whole numbers.
  static constexpr int64_t kUnitsPerSample = 1193180;

  // Changes the tone at the current moment (0: silence). The same frequency again keeps the
  // wave's phase; another one keeps its place within the cycle.
  void SetFrequency(int frequency);
  // Runs the wave on by `units` within the current sample period.
  void Run(int64_t units);
  // Ends the current sample period and returns the sample that leaves the speaker now
  // (kHalfStep periods late). Exactly 0.0 once a rest has let the filters settle.
  float EndSample();

  int Frequency() const { return frequency_; }

 private:
  static constexpr int kPhases = 256;  // table points per sample of the step's correction
  static constexpr int kLine = 32;     // ring of samples still open to corrections
  static_assert(kLine > 2 * kHalfStep);

  void AddEdge(double height, int64_t at);
  void SetHalfCycles(int frequency);

  int rate_;
  // Band-limited step minus the bare step, from -kHalfStep to +kHalfStep samples.
  std::vector<float> residual_;

  int frequency_ = 0;
  int level_ = 0;          // +1, -1 or 0 (silent)
  int64_t highUnits_ = 0;  // the timer's half cycles: an odd divisor is one tick longer high
  int64_t lowUnits_ = 0;
  int64_t untilEdge_ = 0;  // units from the current moment to the next edge
  int64_t cursor_ = 0;     // units into the current sample period
  int64_t sample_ = 0;     // index of the sample period being built
  int64_t lastEdgeSample_ = INT64_MIN / 2;
  std::array<double, kLine> line_{};

  // One-pole filters: a high-pass near 120 Hz keeps the cone centred, a low-pass near 5 kHz
  // softens the edges as a small speaker does.
  double highPassCoefficient_;
  double lowPassCoefficient_;
  double highPassIn_ = 0;
  double highPassOut_ = 0;
  double lowPassOut_ = 0;
};

}  // namespace machine
