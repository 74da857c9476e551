#pragma once
// Whole numbers as the programs read them from their command lines and scripts. Each program
// keeps the form it has always taken, so a number one of them accepts stays accepted there.
#include <cstdint>
#include <optional>
#include <string_view>

namespace arguments {

enum class IntegerForm {
  Digits,      // decimal digits after an optional "-", nothing else
  PlusDigits,  // Digits after an optional "+" (so "+-5" is -5), as draw scripts write them
  CLibrary,    // as strtol reads it: leading white space, then an optional "+" or "-"
};

// The number when all of `text` is one in that form and lies in low..high; none otherwise,
// also when it does not fit 64 bits.
std::optional<int64_t> ParseInteger(std::string_view text, int64_t low, int64_t high,
                                    IntegerForm form = IntegerForm::Digits);
// The same into an int, which is left alone when the text is refused.
bool ParseInteger(std::string_view text, int low, int high, int& value,
                  IntegerForm form = IntegerForm::Digits);

}  // namespace arguments
