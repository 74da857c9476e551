/*
 * Checks the core helpers for text, numbers, failures and random fractions against values worked
 * out beforehand. Text is handled as single bytes with codes 0 to 255, so the samples reach beyond
 * ASCII. Arguments out of range must raise a failure with a given code, which ExpectFailure looks
 * for. The random generator keeps one shared state, so its test resets it before relying on a
 * sequence.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/failure.h"
#include "core/numbers.h"
#include "core/random.h"
#include "core/text.h"
#include "display_fixture.h"

using namespace core;

TEST(Text, Operations) {
  EXPECT_EQ(CharFromCode(219), "\xDB");
  // The literal is split because a hex escape takes in every hex digit that follows, and the A
  // would become part of it.
  EXPECT_EQ(CharCode("\xDB"
                     "A"),
            219);
  EXPECT_EQ(TextLength(""), 0);
  EXPECT_EQ(UpperCase("cat 9z{\xE1"), "CAT 9Z{\xE1");
  EXPECT_EQ(LeftPart("PICTURE", 3), "PIC");
  EXPECT_EQ(LeftPart("CAT", 9), "CAT");
  EXPECT_EQ(RightPart("PICTURE", 3), "URE");
  EXPECT_EQ(RightPart("CAT", 9), "CAT");
  EXPECT_EQ(RepeatChar(3, "-x"), "---");
  // A number that is not negative gets a blank where the minus sign would stand.
  EXPECT_EQ(NumberText(5), " 5");
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(-3), "-3");
}

TEST(Text, CompareIsBytewiseUnsignedWithShorterFirst) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"", "A", -1},     {"A", "", 1},   {"CAT", "CAT", 0},
      {"CA", "CAT", -1}, {"B", "AZ", 1}, {"\x80", "z", 1},  // codes above 127 sort after ASCII
  };
  for (const auto& c : cases) {
    const int r = CompareText(c.a, c.b);
    // Reduces the result to -1, 0 or 1, so only its sign matters.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(Text, InvalidArgumentsFail) {
  ExpectFailure(kIllegalFunctionCall, [] { CharFromCode(256); });
  ExpectFailure(kIllegalFunctionCall, [] { CharFromCode(-1); });
  ExpectFailure(kIllegalFunctionCall, [] { CharCode(""); });
  ExpectFailure(kIllegalFunctionCall, [] { LeftPart("A", -1); });
  ExpectFailure(kIllegalFunctionCall, [] { RepeatChar(2, ""); });
}

TEST(Numbers, RoundsHalfToEvenIntoSixteenBits) {
  struct Case {
    double in;
    int out;
  } cases[] = {{2.5, 2},    {3.5, 4},    {-2.5, -2},       {-3.5, -4},
               {10.49, 10}, {10.51, 11}, {32767.4, 32767}, {-32768.5, -32768}};
  // Range is judged after rounding: -32768.5 goes to the even -32768 and fits, while 32767.5 would
  // become 32768 and overflows.
  for (const auto& c : cases) EXPECT_EQ(RoundToInt16(c.in), c.out) << c.in;
  for (double bad : {32767.5, -32768.51, 1e9, std::nan("")})
    ExpectFailure(kOverflow, [bad] { RoundToInt16(bad); });
}

TEST(Numbers, WholePartIsTheFloor) {
  EXPECT_EQ(WholePart(2.9), 2);
  EXPECT_EQ(WholePart(-2.1), -3);
  EXPECT_EQ(WholePart(-3.0), -3);
}

TEST(Failure, MessagesByCode) {
  EXPECT_STREQ(Failure(5).what(), "Illegal function call");
  EXPECT_STREQ(Failure(6).what(), "Overflow");
  EXPECT_STREQ(Failure(7).what(), "Out of memory");
}

TEST(Random, SequenceFromTheFixedStartState) {
  ResetRandom();
  EXPECT_EQ(RandomFraction(), 11837123 / 16777216.0f);
  EXPECT_EQ(RandomFraction(), 8949370 / 16777216.0f);
  ResetRandom();
  // state 327680 -> (327680 * 16598013 + 12820163) mod 2^24, worked out by hand in 64 bits.
  uint64_t state = 327680;
  for (int i = 0; i < 1000; ++i) {
    // Both factors are below 2^24, so the product fits in 64 bits.
    state = (state * 16598013ull + 12820163ull) % (1ull << 24);
    const float value = RandomFraction();
    // A float holds any 24-bit whole number exactly, so comparing for equality is sound.
    ASSERT_EQ(value, static_cast<float>(state) / 16777216.0f) << i;
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
  }
  ResetRandom();
  EXPECT_EQ(Random().state, 327680u);
}
