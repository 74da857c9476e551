/*
 * Stateless helpers that build new strings or measure, compare and trim existing ones; those that
 * check their arguments leave through Fail before touching the text.
 */
#include "core/text.h"

#include <algorithm>

#include "core/failure.h"

namespace core {

Text CharFromCode(int code) {
  if (code < 0 || code > 255) Fail(kIllegalFunctionCall);
  return Text(1, static_cast<char>(code));
}

int CharCode(std::string_view text) {
  if (text.empty()) Fail(kIllegalFunctionCall);
  // The cast keeps bytes from 0x80 up positive where char is signed: 0xE9 gives 233.
  return static_cast<unsigned char>(text.front());
}

int TextLength(std::string_view text) { return static_cast<int>(text.size()); }

Text UpperCase(std::string_view text) {
  Text out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

Text LeftPart(std::string_view text, int n) {
  if (n < 0) Fail(kIllegalFunctionCall);
  // With negatives refused above, n converts to size_t without wrapping; 9 characters of "abc"
  // gives all three.
  return Text(text.substr(0, std::min<size_t>(n, text.size())));
}

Text RightPart(std::string_view text, int n) {
  if (n < 0) Fail(kIllegalFunctionCall);
  const size_t keep = std::min<size_t>(n, text.size());
  // For "hello" and 2, the copy starts at 3 and gives "lo"; the cap on keep stops this subtraction
  // from wrapping.
  return Text(text.substr(text.size() - keep));
}

Text RepeatChar(int n, std::string_view text) {
  if (n < 0 || text.empty()) Fail(kIllegalFunctionCall);
  return Text(n, text.front());
}

Text NumberText(int value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

int CompareText(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const int ca = static_cast<unsigned char>(a[i]);
    const int cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The result is a view into the caller's bytes and must not outlive them.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace core
