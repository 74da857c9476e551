#pragma once
// UTF-8 as every part of the program reads it: each character in its shortest form only, no
// surrogate (U+D800-U+DFFF), nothing past U+10FFFF.
#include <cstddef>
#include <string_view>

namespace core {

struct Utf8Character {
  bool valid = false;  // false for a byte that starts no well-formed character
  char32_t code = 0;   // the character, when valid
  size_t length = 1;   // its bytes; a byte that starts none is passed over alone
};

// The character at text[at] (at < text.size()). A byte that is not the start of a whole,
// shortest, in-range character (a stray continuation byte, a lead byte whose character is cut
// short, an over-long form, a surrogate, a code past U+10FFFF) is not valid.
Utf8Character DecodeUtf8(std::string_view text, size_t at);

}  // namespace core
