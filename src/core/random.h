#pragma once
// The run's one random sequence: a 24-bit linear congruential generator, never reseeded.
#include <cstdint>

namespace core {

struct RandomState {
  uint32_t state = 327680;
};

RandomState& Random();
void ResetRandom();

// Next value in [0, 1).
float RandomFraction();

}  // namespace core
