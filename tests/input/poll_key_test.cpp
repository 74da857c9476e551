// Key polling: texts of one character, code 0 and a scan code, or nothing, never waiting.
#include <gtest/gtest.h>

#include <string>

#include "input/input_fixture.h"

namespace {

using machine::CharacterKey;
using machine::Key;
using machine::ScanKey;

std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

TEST_F(InputTest, PollKeyWithNothingTypedGivesTheEmptyTextAtOnce) {
  const int64_t before = host->NowUnits();
  EXPECT_EQ(input::PollKey(), "");
  EXPECT_EQ(host->NowUnits() - before, machine::HeadlessMachine::kPassUnits);
}

TEST_F(InputTest, KeysBecomeTheirTexts) {
  struct Case {
    Key key;
    std::string text;
  };
  const Case cases[] = {
      {CharacterKey('a'), "a"},  // lower case as typed
      {CharacterKey('Z'), "Z"},  {CharacterKey(13), "\r"},
      {CharacterKey(8), "\b"},   {CharacterKey(27), "\x1b"},
      {CharacterKey(' '), " "},  {CharacterKey(0xE0), "\xE0"},  // a typed alpha
      {ScanKey(72), Scan(72)},                                  // Up
      {ScanKey(59), Scan(59)},    // F1: function keys never carry texts
      {ScanKey(134), Scan(134)},  // F12
      {{0xE0, 72}, Scan(72)},     // the enhanced keyboard's own Up key
      {{0xF0, 83}, Scan(83)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(host->PushKey(c.key));
    const std::string text = input::PollKey();
    EXPECT_EQ(text, c.text) << int(c.key.code) << "/" << int(c.key.scanCode);
    EXPECT_EQ(input::PollKey(), "");
  }
}

TEST_F(InputTest, TypeAheadHoldsFifteenKeysAndLosesTheSixteenth) {
  const std::string typed = "abcdefghijklmnop";
  for (const char c : typed) host->PushKey(CharacterKey(static_cast<uint8_t>(c)));
  std::string polled;
  for (std::string key; !(key = input::PollKey()).empty();) polled += key;
  EXPECT_EQ(polled, typed.substr(0, 15));
}

}  // namespace
