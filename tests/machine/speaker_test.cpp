// The speaker's sound as rendered from steps: pitch, length, silence, band limit, and a step
// count that never drifts.
#include "machine/pc/speaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "machine/pc/audio_renderer.h"
#include "machine/scripted_timer.h"

namespace {

using machine::AudioRenderer;
using machine::Speaker;
using testing_timer::Entry;
using testing_timer::ScriptedTimer;

constexpr double kPi = 3.14159265358979323846;

std::vector<float> Render(int rate, const std::vector<Entry>& entries, double seconds) {
  ScriptedTimer timer(entries);
  AudioRenderer renderer(rate);
  std::vector<float> out(static_cast<size_t>(seconds * rate));
  // Odd chunks, as an audio device might ask for them.
  for (size_t at = 0; at < out.size(); at += 333) {
    renderer.Render(&timer, out.data() + at,
                    static_cast<int>(std::min<size_t>(333, out.size() - at)));
  }
  return out;
}

// Where a step boundary falls, in samples from the start of rendering.
double StepTime(int64_t step, int rate) { return step * 2048.0 / 1193180.0 * rate; }

// Rising zero crossings between two sample indexes, interpolated: periods per second. A
// crossing counts only after the wave was well below zero, so that the ripple of a low note's
// edges near zero is not taken for cycles.
double MeasuredFrequency(const std::vector<float>& s, size_t from, size_t to, int rate) {
  double first = -1, last = -1;
  int crossings = 0;
  bool armed = false;
  for (size_t i = from + 1; i < to; ++i) {
    if (s[i] < -0.02f) armed = true;
    if (armed && s[i - 1] < 0 && s[i] >= 0) {
      armed = false;
      const double t = (i - 1) + s[i - 1] / (s[i - 1] - s[i]);
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  return (crossings - 1) / ((last - first) / rate);
}

TEST(SpeakerTest, PitchIsTheTimerDividersNotTheRequestedOne) {
  struct Case {
    int rate, frequency;
    double expected;
  } cases[] = {
      {48000, 440, 1193180.0 / 2711},  // 440.1254
      {44100, 440, 1193180.0 / 2711},
      {48000, 4699, 1193180.0 / 253},  // 4716.13: the divider is far from the note here
      {48000, 37, 1193180.0 / 32248},
      {96000, 7902, 1193180.0 / 150},  // 7954.53
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(machine::TimerFrequency(c.frequency), c.expected);
    const auto s = Render(c.rate, {{c.frequency, 700}}, 1.3);
    // About one second of the tone, from after its start.
    const double f = MeasuredFrequency(s, c.rate / 10, c.rate / 10 + c.rate, c.rate);
    EXPECT_NEAR(f, c.expected, 0.02) << c.frequency << " Hz at " << c.rate;
  }
}

TEST(SpeakerTest, ARestIsExactDigitalSilence) {
  const int rate = 48000;
  // A rest from the start, and a rest after a tone once the speaker has settled.
  const auto quiet = Render(rate, {{0, 300}}, 0.3);
  for (size_t i = 0; i < quiet.size(); ++i) ASSERT_EQ(quiet[i], 0.0f) << i;

  const auto s = Render(rate, {{440, 33}, {0, 300}}, 0.5);
  const size_t end = static_cast<size_t>(std::ceil(StepTime(34, rate))) + Speaker::kHalfStep;
  float tail = 0;
  for (size_t i = end; i < end + rate / 100; ++i) tail = std::max(tail, std::abs(s[i]));
  float tone = 0;
  for (size_t i = 0; i < end; ++i) tone = std::max(tone, std::abs(s[i]));
  // The tone's end is no louder than its own edges, and dies away within 25 ms.
  EXPECT_LE(tail, tone);
  for (size_t i = end + rate / 40; i < s.size(); ++i) ASSERT_EQ(s[i], 0.0f) << i;
}

TEST(SpeakerTest, LevelPeaksNearMinusTwelveDecibels) {
  for (int frequency : {37, 262, 440, 2000, 7902}) {
    const auto s = Render(48000, {{frequency, 600}}, 1.0);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 0.3f) << frequency;  // -10.5 dBFS
    EXPECT_GT(peak, 0.06f) << frequency;
  }
}

// Sub-sample time of the first and of the last spike of |s| above `threshold`.
std::pair<double, double> FirstAndLastSpike(const std::vector<float>& s, float threshold) {
  std::vector<double> peaks;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    const double a = std::abs(s[i - 1]), b = std::abs(s[i]), c = std::abs(s[i + 1]);
    if (b >= threshold && b > a && b >= c) peaks.push_back(i + 0.5 * (a - c) / (a - 2 * b + c));
  }
  return {peaks.front(), peaks.back()};
}

TEST(SpeakerTest, AToneLastsItsStepsToTheSample) {
  // At 40 Hz each edge's spike has died away before the next, so the tone's first edge and
  // its end make two spikes of the same shape, as far apart as the tone is long.
  for (int rate : {44100, 48000, 96000}) {
    const auto s = Render(rate, {{0, 20}, {40, 33}}, 0.2);
    const auto [on, off] = FirstAndLastSpike(s, 0.5 * Speaker::kLevel);
    const double expected = 33 * 2048.0 / 1193180.0 * rate;  // 2718.98 samples at 48 kHz
    EXPECT_NEAR(off - on, expected, 0.25) << rate;
    // And it starts at its step boundary (plus the speaker's fixed delay).
    EXPECT_NEAR(on - StepTime(21, rate),
                FirstAndLastSpike(Render(rate, {{40, 33}}, 0.2), 0.5 * Speaker::kLevel).first -
                    StepTime(1, rate),
                0.25)
        << rate;
  }
}

TEST(SpeakerTest, ConsecutiveStepsOfOneToneKeepItsPhase) {
  const auto whole = Render(48000, {{523, 40}}, 0.1);
  const auto split = Render(48000, {{523, 13}, {523, 27}}, 0.1);
  ASSERT_EQ(whole.size(), split.size());
  for (size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(whole[i], split[i]) << i;
}

void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * kPi / len);
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// The strongest component that is not a harmonic of f0 (no alias can be one), relative to
// the fundamental, in decibels. Blackman-Harris window over 32768 samples from `from`.
double WorstAliasDecibels(const std::vector<float>& s, size_t from, double f0, int rate) {
  const size_t n = 32768;
  std::vector<std::complex<double>> a(n);
  for (size_t i = 0; i < n; ++i) {
    const double x = 2 * kPi * i / n;
    const double w =
        0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    a[i] = s[from + i] * w;
  }
  Fft(a);
  const double binHz = static_cast<double>(rate) / n;
  double fundamental = 0, worst = 0;
  for (size_t k = 1; k < n / 2; ++k) {
    const double f = k * binHz;
    const double power = std::norm(a[k]);
    const double harmonic = std::round(f / f0);
    if (harmonic >= 1 && std::abs(f - harmonic * f0) < 8 * binHz) {
      if (harmonic == 1) fundamental = std::max(fundamental, power);
    } else if (f > 60) {
      worst = std::max(worst, power);
    }
  }
  return 10 * std::log10(worst / fundamental);
}

TEST(SpeakerTest, HighNotesDoNotAlias) {
  const int rate = 48000;
  const double f0 = machine::TimerFrequency(7902);
  const auto s = Render(rate, {{7902, 700}}, 1.0);
  const double ours = WorstAliasDecibels(s, 4800, f0, rate);

  // The same tone as a bare square sampled at each sample's moment: its 7th harmonic folds
  // to 7313 Hz at about -17 dB, which is what the band limit is for.
  std::vector<float> bare(s.size());
  for (size_t i = 0; i < bare.size(); ++i) {
    bare[i] = std::fmod(i * f0 / rate, 1.0) < 0.5 ? 0.125f : -0.125f;
  }
  const double naive = WorstAliasDecibels(bare, 4800, f0, rate);
  EXPECT_GT(naive, -25);
  EXPECT_LT(ours, -60) << "bare square: " << naive << " dB";
}

TEST(SpeakerTest, StepCountNeverDrifts) {
  for (int rate : {48000, 44100}) {
    ScriptedTimer timer({});
    AudioRenderer renderer(rate);
    std::vector<float> buffer(512);
    const int64_t perStep = int64_t{rate} * 2048;
    // Sample by sample at first: each step runs in the sample whose period holds its boundary.
    for (int64_t n = 1; n <= 20000; ++n) {
      renderer.Render(&timer, buffer.data(), 1);
      ASSERT_EQ(timer.steps, n * 1193180 / perStep) << n;
    }
    // Then ten minutes in device-sized chunks.
    const int64_t total = int64_t{rate} * 600;
    while (renderer.SamplesRendered() < total) {
      const int count =
          static_cast<int>(std::min<int64_t>(441, total - renderer.SamplesRendered()));
      renderer.Render(&timer, buffer.data(), count);
    }
    EXPECT_EQ(renderer.SamplesRendered(), total);
    EXPECT_EQ(timer.steps, total * 1193180 / perStep) << rate;
    EXPECT_EQ(renderer.StepsRun(), timer.steps);
  }
}

TEST(SpeakerTest, WithoutAHandlerStepsPassInSilence) {
  AudioRenderer renderer(48000);
  std::vector<float> out(48000, 1.0f);
  renderer.Render(nullptr, out.data(), static_cast<int>(out.size()));
  EXPECT_EQ(renderer.StepsRun(), 48000 * int64_t{1193180} / (48000 * 2048));
  for (float v : out) ASSERT_EQ(v, 0.0f);
}

}  // namespace
