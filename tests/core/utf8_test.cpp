/*
 * Runs the UTF-8 decoder over a table of byte strings and compares validity, length and code
 * point. The valid rows sit at the edges of each length, such as 0x7FF and 0x800, and on both
 * sides of the surrogates; the others lie just past those edges or are broken sequences. A last
 * check starts the decoder in the middle of a string.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

using core::DecodeUtf8;

TEST(Utf8, DecodesTheShortestFormsAndRefusesTheRest) {
  struct Case {
    std::string_view bytes;
    bool valid;
    char32_t code;  // when valid
    // Bytes used up: 2 for C3 A9 even with an x behind it. A refused sequence counts as 1, so a
    // caller can step on by one byte.
    size_t length;
  } cases[] = {
      {"A", true, 'A', 1},
      {std::string_view("\0", 1), true, 0, 1},
      {"\xC2\x80", true, 0x80, 2},
      {"\xC3\xA9x", true, 0xE9, 2},
      {"\xDF\xBF", true, 0x7FF, 2},
      {"\xE0\xA0\x80", true, 0x800, 3},
      {"\xE2\x96\x88", true, 0x2588, 3},
      {"\xED\x9F\xBF", true, 0xD7FF, 3},
      {"\xEE\x80\x80", true, 0xE000, 3},
      {"\xEF\xBF\xBF", true, 0xFFFF, 3},
      {"\xF0\x90\x80\x80", true, 0x10000, 4},
      {"\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},
      // Over-long forms.
      {"\xC0\xA0", false, 0, 1},
      {"\xC1\xBF", false, 0, 1},
      {"\xE0\x9F\xBF", false, 0, 1},
      {"\xF0\x8F\xBF\xBF", false, 0, 1},
      // Surrogates, and past U+10FFFF.
      {"\xED\xA0\x80", false, 0, 1},
      {"\xED\xBF\xBF", false, 0, 1},
      {"\xF4\x90\x80\x80", false, 0, 1},
      {"\xF7\xBF\xBF\xBF", false, 0, 1},
      {"\xF8\x88\x80\x80\x80", false, 0, 1},
      {"\xFF", false, 0, 1},
      // Cut short, or a stray continuation byte.
      {"\xC3", false, 0, 1},
      {"\xE2\x96", false, 0, 1},
      {"\xF0\x90\x80", false, 0, 1},
      {"\xE2\x41\x88", false, 0, 1},
      {"\x80", false, 0, 1},
      {"\xBF\x41", false, 0, 1},
  };
  for (const Case& c : cases) {
    const core::Utf8Character got = DecodeUtf8(c.bytes, 0);
    EXPECT_EQ(got.valid, c.valid) << testing::PrintToString(c.bytes);
    EXPECT_EQ(got.length, c.length) << testing::PrintToString(c.bytes);
    // The code of a refused sequence is left unchecked.
    if (c.valid) {
      EXPECT_EQ(got.code, c.code) << testing::PrintToString(c.bytes);
    }
  }
  // Decoding goes on from where it is asked to.
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9", 1).code, char32_t{0xE9});
}
