/*
 * Reads a whole number strictly: the form decides which leading characters are stripped,
 * from_chars reads the rest, and leftover text or a value out of range gives no number.
 */
#include "arguments/integer.h"

#include <cctype>
#include <charconv>

namespace arguments {

std::optional<int64_t> ParseInteger(std::string_view text, int64_t low, int64_t high,
                                    IntegerForm form) {
  if (form == IntegerForm::CLibrary)
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
      text.remove_prefix(1);
  if (form != IntegerForm::Digits && !text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // strtol takes one sign only.
    if (form == IntegerForm::CLibrary && !text.empty() && text.front() == '-') return std::nullopt;
  }
  int64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars accepts a leading "-" but neither "+" nor white space, hence the stripping above.
  // For "12x" it stops at the x, so `rest` differs from `end`.
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || rest != end || value < low || value > high) return std::nullopt;
  return value;
}

bool ParseInteger(std::string_view text, int low, int high, int& value, IntegerForm form) {
  const auto parsed = ParseInteger(text, int64_t{low}, int64_t{high}, form);
  // The bounds were ints, so the cast loses nothing.
  if (parsed) value = static_cast<int>(*parsed);
  return parsed.has_value();
}

}  // namespace arguments
