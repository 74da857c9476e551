#include "core/numbers.h"

#include <cfenv>
#include <cmath>

#include "core/failure.h"

namespace core {

int16_t RoundToInt16(double value) {
  // nearbyint follows the current rounding mode, which this program never changes from
  // round-to-nearest-even.
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) Fail(kOverflow);  // also catches NaN
  return static_cast<int16_t>(rounded);
}

int WholePart(double x) { return static_cast<int>(std::floor(x)); }

}  // namespace core
