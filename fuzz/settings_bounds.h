#pragma once
// What every settings record read from outside input must keep to, however bad the input.
#include <cstdlib>

#include "settings/options.h"

namespace fuzz {

// A setting outside what its option allows is a fault: a chord wait out of range, a folder
// that is not absolute.
inline void CheckSettings(const settings::Settings& s) {
  if (s.chordWaitMs < 0 || s.chordWaitMs > settings::kLongestChordWaitMs) std::abort();
  if (s.saveDir && !s.saveDir->starts_with("/")) std::abort();
}

}  // namespace fuzz
