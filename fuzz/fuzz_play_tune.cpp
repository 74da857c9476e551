// Tune texts of any bytes, each played twice from the settings of a fresh run: once on an idle
// queue and once behind a few tones, so the queue fills, wraps and waits at other places. Both
// must play the same entries in the same order, back to back, and drain to silence. A failure
// is an answer; a crash, a hang, a lost or reordered entry or a wait that returned early is a
// fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "machine/headless/headless_machine.h"
#include "sound/sound.h"

namespace {

// A tune's time grows with its length: at the slowest tempo a dotted whole note is near 7000
// steps, so 256 bytes stay below a few million steps. The program's own tunes are 35 bytes.
constexpr size_t kLongestText = 256;
// Far more steps than any text of that length can ask for: a queue still busy then is stuck.
constexpr int64_t kMostSteps = 20'000'000;

struct Entry {
  int frequency;
  int steps;
  bool gap;
  bool operator==(const Entry&) const = default;
};

struct Outcome {
  bool failed = false;
  sound::TuneState tune;
  std::vector<Entry> entries;
};

bool AllowedFrequency(int hz) { return hz == 0 || (hz >= 65 && hz <= 7902); }

Outcome Play(std::string_view text, int leadingTones) {
  auto owned = std::make_unique<machine::HeadlessMachine>();
  machine::HeadlessMachine& host = *owned;
  machine::Install(std::move(owned));
  sound::Reset();
  host.SetStepTimerHandler(&sound::Player());
  for (int i = 0; i < leadingTones; ++i) sound::PlayTone(37 + i, 1.0f);

  Outcome outcome;
  try {
    sound::PlayTune(text);
    // The foreground wait let the call go only with at most one entry and one step ahead.
    if (!sound::Tune().background && (sound::WaitingEntries() | sound::StepsLeft()) >= 2)
      std::abort();
  } catch (const core::Failure& failure) {
    if (failure.code() != core::kIllegalFunctionCall) std::abort();
    outcome.failed = true;
  }
  outcome.tune = sound::Tune();
  const sound::TuneState& t = outcome.tune;
  if (t.tempo < 32 || t.tempo > 255 || t.octave < 0 || t.octave > 6 || t.length < 1 ||
      t.length > 64)
    std::abort();

  while (sound::WaitingEntries() != 0 || sound::StepsLeft() != 0) {
    if (host.Steps() > kMostSteps) std::abort();
    host.WaitPoll();
  }
  host.WaitPoll();
  if (host.SpeakerFrequency() != 0) std::abort();

  const auto& log = host.SoundLog();
  if (!log.empty() && log[0].step != 1) std::abort();  // playback began where the calls did
  for (size_t i = 0; i < log.size(); ++i) {
    const machine::RecordedEntry& e = log[i];
    if (e.steps < 1 || e.steps > 65535) std::abort();
    if (i > 0 && e.step != log[i - 1].step + log[i - 1].steps) std::abort();  // no holes
    if (static_cast<int>(i) >= leadingTones) {
      if (!AllowedFrequency(e.frequency)) std::abort();
      // A gap only ever follows the sounding part of a note.
      if (e.gap && (e.frequency != 0 || i == 0 || log[i - 1].gap || log[i - 1].frequency == 0))
        std::abort();
      outcome.entries.push_back({e.frequency, e.steps, e.gap});
    } else if (e.frequency != 37 + static_cast<int>(i) || e.steps != 33 || e.gap) {
      std::abort();
    }
  }
  if (static_cast<int>(log.size()) < leadingTones) std::abort();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLongestText) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Outcome alone = Play(text, 0);
  const Outcome behind = Play(text, 1 + static_cast<int>(size % 4));
  if (alone.failed != behind.failed || !(alone.tune == behind.tune) ||
      alone.entries != behind.entries)
    std::abort();
  return 0;
}
