// tone-check: finds the tones in a sound capture and checks one phrase of them against the
// pitches expected, by the samples alone.
//
//   tone-check FILE [--rate HZ] PHRASE F1 [F2]...
//
// FILE is raw 32-bit float mono samples as SDL's disk audio driver writes them (HZ, default
// 48000, a second), or a 16-bit mono WAV file. A tone is a stretch of sound; a phrase is a run
// of tones with no silence of half a second or more between them. Phrase PHRASE (0 the first)
// must be exactly the tones F1, F2 ... Hz, in this order, each sounding at the timer's pitch
// for the frequency (1193180 / floor(1193180 / F), within 1%) for one clock tick (33 steps of
// 2048 / 1193180 s, about 56.6 ms), with a rest of at least 0.19 s before each.
// Exit 0 when it is, 1 when not, 2 when the file cannot be read.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double kTimerHz = 1193180;
constexpr double kToneSeconds = 33 * 2048 / kTimerHz;
constexpr double kPhraseGapSeconds = 0.5;
constexpr double kLeastRestSeconds = 0.19;

struct Capture {
  int rate = 48000;
  std::vector<float> samples;
};

uint32_t Little(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

bool Read(const char* path, Capture& capture) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
  if (bytes.size() >= 44 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    // quortel-tune's WAV: the plain 44-byte header, 16-bit mono.
    if (Little(&bytes[22], 2) != 1 || Little(&bytes[34], 2) != 16) return false;
    capture.rate = static_cast<int>(Little(&bytes[24], 4));
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
      const auto v = static_cast<int16_t>(Little(&bytes[i], 2));
      capture.samples.push_back(static_cast<float>(v) / 32768.0f);
    }
    return true;
  }
  capture.samples.resize(bytes.size() / sizeof(float));
  std::memcpy(capture.samples.data(), bytes.data(), capture.samples.size() * sizeof(float));
  return true;
}

struct Tone {
  double start = 0;   // s, the first edge
  double length = 0;  // s, from the first edge to the last
  double frequency = 0;
  double restBefore = 0;  // s from the previous tone's last edge (or the capture's start)
};

// A stretch of sound: the speaker's rests are exact silence once its filters settle, so a
// tone is a run of non-zero samples (a few zero samples inside it do not end it).
std::vector<Tone> FindTones(const Capture& capture) {
  const std::vector<float>& s = capture.samples;
  const double rate = capture.rate;
  const size_t bridge = static_cast<size_t>(rate / 1000);
  std::vector<Tone> tones;
  double previousLast = 0;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == 0.0f) {
      ++i;
      continue;
    }
    const size_t begin = i;
    size_t end = i;  // one past the last non-zero sample
    while (i < s.size() && i - end < bridge) {
      if (s[i] != 0.0f) end = i + 1;
      ++i;
    }
    float peak = 0;
    for (size_t k = begin; k < end; ++k) peak = std::max(peak, std::fabs(s[k]));
    // The edges are where the wave is near its peak: the high-pass lets it sag between them,
    // and the filters' tail after the tone stays well below the peak.
    size_t first = end, last = begin;
    for (size_t k = begin; k < end; ++k) {
      if (std::fabs(s[k]) >= 0.6f * peak) {
        first = std::min(first, k);
        last = k;
      }
    }
    // Upward zero crossings between the first and the last edge, placed between samples.
    std::vector<double> ups;
    for (size_t k = first + 1; k <= last; ++k) {
      if (s[k - 1] < 0.0f && s[k] >= 0.0f) {
        ups.push_back(static_cast<double>(k - 1) + s[k - 1] / (s[k - 1] - s[k]));
      }
    }
    Tone tone;
    tone.start = static_cast<double>(first) / rate;
    tone.length = static_cast<double>(last - first) / rate;
    if (ups.size() >= 2) {
      tone.frequency = static_cast<double>(ups.size() - 1) * rate / (ups.back() - ups.front());
    }
    tone.restBefore = tone.start - previousLast;
    previousLast = static_cast<double>(last) / rate;
    tones.push_back(tone);
  }
  return tones;
}

double TimerPitch(int frequency) { return kTimerHz / std::floor(kTimerHz / frequency); }

}  // namespace

int main(int argc, char** argv) {
  Capture capture;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--rate") {
      capture.rate = std::atoi(args[i + 1].c_str());
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      break;
    }
  }
  if (args.size() < 3 || capture.rate < 8000) {
    std::fputs("usage: tone-check FILE [--rate HZ] PHRASE F1 [F2]...\n", stderr);
    return 2;
  }
  if (!Read(args[0].c_str(), capture)) {
    std::fprintf(stderr, "tone-check: cannot read %s\n", args[0].c_str());
    return 2;
  }
  const int wanted = std::atoi(args[1].c_str());
  std::vector<int> expected;
  for (size_t i = 2; i < args.size(); ++i) {
    expected.push_back(std::atoi(args[i].c_str()));
    if (expected.back() < 37) {
      std::fprintf(stderr, "tone-check: %s is not a tone's frequency\n", args[i].c_str());
      return 2;
    }
  }

  const std::vector<Tone> tones = FindTones(capture);
  std::printf("%zu samples at %d Hz, %.2f s\n", capture.samples.size(), capture.rate,
              static_cast<double>(capture.samples.size()) / capture.rate);
  std::vector<Tone> phrase;
  int index = -1;
  for (size_t t = 0; t < tones.size(); ++t) {
    const Tone& tone = tones[t];
    if (t == 0 || tone.restBefore >= kPhraseGapSeconds) ++index;
    std::printf("phrase %d: at %8.3f s after %6.3f s rest, %6.1f ms, %7.2f Hz\n", index, tone.start,
                tone.restBefore, tone.length * 1000, tone.frequency);
    if (index == wanted) phrase.push_back(tone);
  }

  bool good = phrase.size() == expected.size();
  if (!good) {
    std::printf("phrase %d has %zu tones, not %zu\n", wanted, phrase.size(), expected.size());
  }
  for (size_t t = 0; good && t < phrase.size(); ++t) {
    const Tone& tone = phrase[t];
    const double pitch = TimerPitch(expected[t]);
    if (std::fabs(tone.frequency - pitch) > 0.01 * pitch) {
      std::printf("tone %zu sounds at %.2f Hz, not %.2f\n", t + 1, tone.frequency, pitch);
      good = false;
    }
    // The first and last edges lie within half a cycle of the tone's start and end.
    const double halfCycle = 0.5 / pitch;
    if (tone.length < kToneSeconds - halfCycle - 0.002 || tone.length > kToneSeconds + 0.002) {
      std::printf("tone %zu lasts %.1f ms, not %.1f\n", t + 1, tone.length * 1000,
                  kToneSeconds * 1000);
      good = false;
    }
    if (tone.restBefore < kLeastRestSeconds) {
      std::printf("tone %zu follows a rest of %.3f s only\n", t + 1, tone.restBefore);
      good = false;
    }
  }
  std::puts(good ? "as expected" : "NOT as expected");
  return good ? 0 : 1;
}
