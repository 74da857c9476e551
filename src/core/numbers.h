#pragma once
// Number rules shared by every subsystem: reals into 16-bit integers, whole parts.
#include <cstdint>

namespace core {

// Nearest integer, halves to the even neighbour; outside -32768..32767 is an Overflow failure.
int16_t RoundToInt16(double value);

// The largest integer not above x.
int WholePart(double x);

}  // namespace core
