/*
 * Takes the length from the lead byte, gathers six bits from each continuation byte, and only then
 * checks the finished code.
 */
#include "core/utf8.h"

namespace core {

Utf8Character DecodeUtf8(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {true, lead, 1};
  size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC0 && lead < 0xE0) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF8) {
    length = 4, code = lead & 0x07;
  } else {
    return {};
  }
  // Must come before the loop, which would otherwise read past the end of the text.
  if (text.size() - at < length) return {};
  for (size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(at + k) & 0x3F);
  }
  // Indexed by length: C0 80 gathers to 0, below the 0x80 that two bytes must reach.
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
  return {true, code, length};
}

}  // namespace core
