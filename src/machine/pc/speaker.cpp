#include "machine/pc/speaker.h"

#include <algorithm>
#include <cmath>

#include "machine/machine.h"

namespace machine {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The band limit sits a little below half the sample rate, so that what the short step lets
// through above half the rate folds back only into the top octave, which the low-pass quiets.
constexpr double kCutoff = 0.45;  // of the sample rate
constexpr double kKaiserBeta = 8.0;
constexpr double kHighPassHz = 120.0;
constexpr double kLowPassHz = 5000.0;
// Below this the filters' tail is inaudible by far (-120 dBFS) and is dropped to exact 0.
constexpr double kSettled = 1e-6;

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

// The band-limiting kernel: a windowed sinc, t in samples.
double Kernel(double t, int half) {
  const double ratio = t / half;
  if (ratio <= -1 || ratio >= 1) return 0;
  const double x = 2 * kCutoff * t;
  const double sinc = x == 0 ? 1 : std::sin(kPi * x) / (kPi * x);
  return 2 * kCutoff * sinc * BesselI0(kKaiserBeta * std::sqrt(1 - ratio * ratio)) /
         BesselI0(kKaiserBeta);
}

int64_t Divisor(int frequency) { return std::max<int64_t>(2, kTimerHz / std::max(frequency, 1)); }

}  // namespace

double TimerFrequency(int frequency) {
  if (frequency <= 0) return 0;
  return static_cast<double>(kTimerHz) / static_cast<double>(Divisor(frequency));
}

Speaker::Speaker(int sampleRate)
    : rate_(sampleRate),
      highPassCoefficient_(std::exp(-2 * kPi * kHighPassHz / sampleRate)),
      lowPassCoefficient_(1 - std::exp(-2 * kPi * kLowPassHz / sampleRate)) {
  // The step's integral over each sample's segment [d, d + 1), d = -kHalfStep .. kHalfStep - 1,
  // kPhases + 1 points a segment, so that no interpolation straddles the step itself.
  constexpr int points = 2 * kHalfStep * kPhases;
  std::vector<double> integral(points + 1);
  const double h = 1.0 / kPhases;
  for (int i = 1; i <= points; ++i) {
    const double a = -kHalfStep + (i - 1) * h;
    integral[i] = integral[i - 1] + h / 6 *
                                        (Kernel(a, kHalfStep) + 4 * Kernel(a + h / 2, kHalfStep) +
                                         Kernel(a + h, kHalfStep));
  }
  const double total = integral[points];
  residual_.resize(2 * kHalfStep * (kPhases + 1));
  for (int segment = 0; segment < 2 * kHalfStep; ++segment) {
    const double bare = segment >= kHalfStep ? 1 : 0;
    for (int j = 0; j <= kPhases; ++j) {
      residual_[segment * (kPhases + 1) + j] =
          static_cast<float>(integral[segment * kPhases + j] / total - bare);
    }
  }
}

void Speaker::SetHalfCycles(int frequency) {
  const int64_t divisor = Divisor(frequency);
  highUnits_ = (divisor + 1) / 2 * rate_;
  lowUnits_ = divisor / 2 * rate_;
}

void Speaker::SetFrequency(int frequency) {
  frequency = std::max(frequency, 0);
  if (frequency == frequency_) return;
  if (frequency == 0) {
    AddEdge(-level_ * kLevel, cursor_);
    level_ = 0;
  } else if (level_ == 0) {
    // A tone starts with the high half of its cycle, as the timer's output does.
    SetHalfCycles(frequency);
    level_ = 1;
    AddEdge(kLevel, cursor_);
    untilEdge_ = highUnits_;
  } else {
    // Another pitch goes on from the same place in the cycle: no edge of its own.
    const double left =
        static_cast<double>(untilEdge_) / static_cast<double>(level_ > 0 ? highUnits_ : lowUnits_);
    SetHalfCycles(frequency);
    untilEdge_ = std::max<int64_t>(
        1, std::llround(left * static_cast<double>(level_ > 0 ? highUnits_ : lowUnits_)));
  }
  frequency_ = frequency;
}

void Speaker::Run(int64_t units) {
  while (level_ != 0 && untilEdge_ <= units) {
    cursor_ += untilEdge_;
    units -= untilEdge_;
    level_ = -level_;
    AddEdge(2 * level_ * kLevel, cursor_);
    untilEdge_ = level_ > 0 ? highUnits_ : lowUnits_;
  }
  if (level_ != 0) untilEdge_ -= units;
  cursor_ += units;
}

void Speaker::AddEdge(double height, int64_t at) {
  if (height == 0) return;
  // The edge lies `back` of a sample period before the sample being built.
  at = std::clamp<int64_t>(at, 1, kUnitsPerSample);
  const double back = static_cast<double>(kUnitsPerSample - at) / kUnitsPerSample;
  const double position = back * kPhases;
  const int j = std::min(static_cast<int>(position), kPhases - 1);
  const double w = position - j;
  for (int d = -kHalfStep; d < kHalfStep; ++d) {
    const float* r = &residual_[(d + kHalfStep) * (kPhases + 1) + j];
    line_[(sample_ + d) & (kLine - 1)] += height * (r[0] + (r[1] - r[0]) * w);
  }
  lastEdgeSample_ = sample_;
}

float Speaker::EndSample() {
  Run(kUnitsPerSample - cursor_);
  line_[sample_ & (kLine - 1)] += level_ * kLevel;
  double& slot = line_[(sample_ - kHalfStep) & (kLine - 1)];
  const double x = slot;
  slot = 0;
  ++sample_;
  cursor_ = 0;

  if (level_ == 0 && sample_ - lastEdgeSample_ > 2 * kHalfStep &&
      std::abs(highPassOut_) < kSettled && std::abs(lowPassOut_) < kSettled) {
    highPassIn_ = highPassOut_ = lowPassOut_ = 0;
    return 0.0f;
  }
  highPassOut_ = highPassCoefficient_ * (highPassOut_ + x - highPassIn_);
  highPassIn_ = x;
  lowPassOut_ += lowPassCoefficient_ * (highPassOut_ - lowPassOut_);
  return static_cast<float>(lowPassOut_);
}

}  // namespace machine
