#include "core/random.h"

namespace core {

RandomState& Random() {
  static RandomState state;
  return state;
}

void ResetRandom() { Random() = RandomState{}; }

float RandomFraction() {
  uint32_t& s = Random().state;
  s = (s * 16598013u + 12820163u) & 0xFFFFFFu;
  // A 24-bit value divided by 2^24 is exact in single precision.
  return static_cast<float>(s) / 16777216.0f;
}

}  // namespace core
