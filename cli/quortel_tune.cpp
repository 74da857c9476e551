// quortel-tune: plays tunes and tones through the sound queue on the headless machine, lists
// every entry as it starts, and writes what the speaker sounded as a 16-bit mono WAV file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "arguments/command_line.h"
#include "arguments/option_table.h"
#include "core/failure.h"
#include "exchange/output_file.h"
#include "machine/headless/headless_machine.h"
#include "sound/sound.h"

namespace {

constexpr arguments::Operand kOperands[] = {
    {"TUNE", "a text of the tune language, e.g. \"T120L8O2CDEFG\""},
};
constexpr arguments::Command kCommand{
    "quortel-tune", "[--rate HZ] [--wav OUT.wav] [--tone F D]... [TUNE]...", "", kOperands,
    "Tunes and tones play in the order given, then the queue plays out.\n"};

// Silence kept after the queue falls idle, so the speaker's last edge is heard out.
constexpr int64_t kTailMicroseconds = 250000;

// Numbers as strtol reads them, as this program always has.
arguments::Refusal NumberValue(const std::string& text, int low, int high, int& value) {
  return arguments::IntegerValue(text, low, high, value, arguments::IntegerForm::CLibrary);
}

struct Item {
  bool tone = false;
  std::string tune;
  int frequency = 0;
  float duration = 0;
};

bool ParseReal(const char* text, float& value) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(v)) return false;
  value = static_cast<float>(v);
  return true;
}

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string WavHeader(uint64_t sampleCount, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(sampleCount * 2);
  std::string bytes = "RIFF";
  PutLittleEndian(bytes, 36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  PutLittleEndian(bytes, 16, 4);  // format chunk size
  PutLittleEndian(bytes, 1, 2);   // PCM
  PutLittleEndian(bytes, 1, 2);   // mono
  PutLittleEndian(bytes, rate, 4);
  PutLittleEndian(bytes, rate * 2, 4);  // bytes a second
  PutLittleEndian(bytes, 2, 2);         // bytes a frame
  PutLittleEndian(bytes, 16, 2);        // bits a sample
  bytes += "data";
  PutLittleEndian(bytes, dataBytes, 4);
  return bytes;
}

// The WAV file written as the sound is rendered, so a long tune is never held whole: the
// header goes in again with its sizes once the last sample is known.
class WavOutput {
 public:
  bool Open(const std::string& path, int rate, std::string& error) {
    rate_ = rate;
    if (!file_.Open(path, error)) return false;
    const std::string header = WavHeader(0, rate_);
    file_.Write(header.data(), header.size());
    return true;
  }
  void Add(const std::vector<float>& samples) {
    std::string bytes;
    bytes.reserve(samples.size() * 2);
    for (const float s : samples) {
      const long v = std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f);
      PutLittleEndian(bytes, static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
    }
    file_.Write(bytes.data(), bytes.size());
    count_ += samples.size();
  }
  bool Finish(std::string& error) {
    const std::string header = WavHeader(count_, rate_);
    file_.WriteAtStart(header.data(), header.size());
    return file_.Commit(error);
  }

 private:
  exchange::OutputFile file_;
  int rate_ = 0;
  uint64_t count_ = 0;
};

// Hands each poll's samples on, to the WAV file or to no one, so they never pile up.
class TuneMachine : public machine::HeadlessMachine {
 public:
  explicit TuneMachine(WavOutput* wav) : wav_(wav) {}
  void WaitPoll() override {
    HeadlessMachine::WaitPoll();
    PassOnSound();
  }
  void PassSlot() override {
    HeadlessMachine::PassSlot();
    PassOnSound();
  }
  void PassOnSound() {
    if (wav_) wav_->Add(CapturedAudio());
    ClearCapturedAudio();
  }

 private:
  WavOutput* wav_;
};

double StepSeconds(int64_t steps) {
  return static_cast<double>(steps * machine::kTimerTicksPerStep) / machine::kTimerHz;
}

}  // namespace

int main(int argc, char** argv) {
  int rate = 48000;
  std::string wav;
  std::vector<Item> items;
  using arguments::Refusal;
  using Values = std::span<const std::string>;
  const arguments::Option options[] = {
      {"--tone", "F D", "a tone of F Hz (37-32767, 0 silence) for D clock ticks\n(18.2 a second)",
       [&](Values v) -> Refusal {
         Item tone;
         tone.tone = true;
         if (auto why = NumberValue(v[0], -1000000, 1000000, tone.frequency)) return why;
         if (!ParseReal(v[1].c_str(), tone.duration))
           return arguments::Quoted(v[1]) + " is not a number of clock ticks";
         items.push_back(tone);
         return std::nullopt;
       }},
      {"--rate", "HZ", "sample rate of the WAV file, 8000-192000 (default 48000)",
       [&](Values v) { return NumberValue(v[0], 8000, 192000, rate); }},
      {"--wav", "FILE", "write the sound as a 16-bit mono WAV file",
       [&](Values v) { return arguments::PathValue(v[0], wav); }},
  };
  if (const auto status =
          arguments::ReadCommandLine(kCommand, options, argc, argv, [&](const std::string& tune) {
            items.push_back({false, tune, 0, 0});
            return Refusal();
          }))
    return *status;
  if (items.empty()) return arguments::UsageError(kCommand, "nothing to play: no TUNE nor --tone");

  // A file that cannot be written is told of after the listing, as it always was.
  WavOutput output;
  std::string wavError;
  const bool writing = !wav.empty() && output.Open(wav, rate, wavError);
  auto owned = std::make_unique<TuneMachine>(writing ? &output : nullptr);
  TuneMachine& host = *owned;
  machine::Install(std::move(owned));
  host.CaptureAudio(rate);
  host.SetStepTimerHandler(&sound::Player());

  for (const Item& item : items) {
    try {
      if (item.tone) {
        sound::PlayTone(item.frequency, item.duration);
      } else {
        sound::PlayTune(item.tune);
      }
    } catch (const core::Failure& failure) {
      if (item.tone) {
        std::fprintf(stderr, "quortel-tune: %s: tone %d Hz for %g ticks\n", failure.what(),
                     item.frequency, item.duration);
      } else {
        std::fprintf(stderr, "quortel-tune: %s: tune \"%s\"\n", failure.what(),
                     arguments::Printable(item.tune).c_str());
      }
      return 1;
    }
  }
  while (sound::WaitingEntries() != 0 || sound::StepsLeft() != 0) host.WaitPoll();
  const int64_t idle = host.Steps();
  host.Advance(kTailMicroseconds);
  host.PassOnSound();

  const auto& log = host.SoundLog();
  const int64_t first = log.empty() ? idle : log.front().step;
  for (const auto& entry : log) {
    std::printf("step %lld (%.3f s): %d Hz, %d steps, %s\n",
                static_cast<long long>(entry.step - first), StepSeconds(entry.step - first),
                entry.frequency, entry.steps, entry.gap ? "gap" : "sound");
  }
  std::printf("idle at step %lld (%.3f s)\n", static_cast<long long>(idle - first),
              StepSeconds(idle - first));

  if (!wav.empty() && (!writing || !output.Finish(wavError))) {
    std::fprintf(stderr, "quortel-tune: cannot write %s\n", arguments::Printable(wavError).c_str());
    return 1;
  }
  return 0;
}
