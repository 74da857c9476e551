// The whole numbers each program takes: the forms differ between programs and must stay so.
#include "arguments/integer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using arguments::IntegerForm;
using arguments::ParseInteger;

// An empty optional means refused. PlusDigits allows one plus before the number, so "+-5" is -5
// but "++5" is refused; CLibrary skips leading white space but refuses "+-5". Trailing characters,
// even a space, are refused by all three forms.
TEST(ParseInteger, EachFormTakesWhatItsProgramsTake) {
  struct Case {
    const char* text;
    std::optional<int64_t> digits, plusDigits, cLibrary;  // within -100..100
  };
  const Case cases[] = {
      {"5", 5, 5, 5},
      {"-5", -5, -5, -5},
      {"-0", 0, 0, 0},
      {"007", 7, 7, 7},
      {"+5", {}, 5, 5},
      {"+-5", {}, -5, {}},
      {"++5", {}, {}, {}},
      {"-+5", {}, {}, {}},
      {" 5", {}, {}, 5},
      {"\t\n -5", {}, {}, -5},
      {" +5", {}, {}, 5},
      {"5 ", {}, {}, {}},
      {"5x", {}, {}, {}},
      {"0x5", {}, {}, {}},
      {"", {}, {}, {}},
      {"+", {}, {}, {}},
      {"-", {}, {}, {}},
      {" ", {}, {}, {}},
      {"101", {}, {}, {}},
      {"-101", {}, {}, {}},
      {"99999999999999999999", {}, {}, {}},
      {"-99999999999999999999", {}, {}, {}},
  };
  for (const Case& c : cases) {
    // The quotes make leading and trailing spaces visible in a failure message.
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(ParseInteger(c.text, -100, 100, IntegerForm::Digits), c.digits);
    EXPECT_EQ(ParseInteger(c.text, -100, 100, IntegerForm::PlusDigits), c.plusDigits);
    EXPECT_EQ(ParseInteger(c.text, -100, 100, IntegerForm::CLibrary), c.cLibrary);
  }
}

// One past INT64_MAX must be refused, not wrapped or clamped to the limit. The overload with an
// int reports success as a bool and writes the int only then, so a caller's default of 42 survives
// a refused 17.
TEST(ParseInteger, TheRangeHoldsBothEndsAndTheIntIsLeftAloneWhenRefused) {
  EXPECT_EQ(ParseInteger("8000", int64_t{8000}, int64_t{192000}), 8000);
  EXPECT_EQ(ParseInteger("192000", int64_t{8000}, int64_t{192000}), 192000);
  EXPECT_EQ(ParseInteger("7999", int64_t{8000}, int64_t{192000}), std::nullopt);
  EXPECT_EQ(ParseInteger("9223372036854775807", INT64_MIN, INT64_MAX), INT64_MAX);
  EXPECT_EQ(ParseInteger("9223372036854775808", INT64_MIN, INT64_MAX), std::nullopt);

  int value = 42;
  EXPECT_FALSE(ParseInteger("17", 1, 16, value));
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(ParseInteger("16", 1, 16, value));
  EXPECT_EQ(value, 16);
}

}  // namespace
