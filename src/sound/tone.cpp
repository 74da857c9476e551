// Single tones: a frequency for a number of clock ticks, 22 units of 1/400 s each.
#include <cmath>

#include "core/failure.h"
#include "sound/sound_state.h"

namespace sound {

namespace {

constexpr float kUnitsPerTick = 22.0f;
constexpr float kLongestDuration = 65535.5f;  // ticks; this and beyond are refused
constexpr int kMaxUnits = 65535;

bool ValidFrequency(int frequency) {
  return frequency == 0 || (frequency >= 37 && frequency <= 32767);
}

}  // namespace

void PlayTone(int frequency, float duration) {
  // Written so that a NaN duration is refused too.
  if (!(duration >= 0.0f && duration < kLongestDuration) || !ValidFrequency(frequency))
    core::Fail(core::kIllegalFunctionCall);
  if (duration == 0.0f) {
    StopAll();
    return;
  }
  // Single precision, as the duration is; nearbyint rounds halves to even.
  const float product = std::nearbyint(duration * kUnitsPerTick);
  const int units = product > kMaxUnits ? kMaxUnits : static_cast<int>(product);
  if (units == 0) return;
  if (!Tune().background) ForegroundWait();
  Append({frequency, StepsOf(units), false});
  // Never waits for its own tone: the caller draws on while it sounds.
  StartPlayback();
}

}  // namespace sound
