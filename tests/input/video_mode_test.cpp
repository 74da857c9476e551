// Which screen mode is current, and what each BIOS mode means to the pointer.
#include <gtest/gtest.h>

#include "input/input_fixture.h"

namespace {

using input::PointerScale;

// The lookup takes two steps: the BIOS mode gives a screen mode number, and the scale follows from
// that number alone, so 0Dh becomes 7 and then Wide320. Modes without a number of their own, such
// as 07h or FFh, fall to 3, which is Unscaled.
TEST(VideoModeTableTest, BiosModesMapToScreenModeNumbersAndScales) {
  struct Case {
    int bios;
    int number;
    PointerScale scale;
  };
  const Case cases[] = {
      {0x03, 0, PointerScale::Text},      {0x04, 1, PointerScale::Wide320},
      {0x06, 2, PointerScale::Unscaled},  {0x0D, 7, PointerScale::Wide320},
      {0x0E, 8, PointerScale::Unscaled},  {0x0F, 10, PointerScale::Unscaled},
      {0x10, 9, PointerScale::Unscaled},  {0x11, 11, PointerScale::Unscaled},
      {0x12, 12, PointerScale::Unscaled}, {0x13, 13, PointerScale::Wide320},
      {0x00, 3, PointerScale::Unscaled},  {0x07, 3, PointerScale::Unscaled},
      {0x14, 3, PointerScale::Unscaled},  {0xFF, 3, PointerScale::Unscaled},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(input::ScreenModeNumberOf(c.bios), c.number) << std::hex << c.bios;
    EXPECT_EQ(input::PointerScaleOf(input::ScreenModeNumberOf(c.bios)), c.scale)
        << std::hex << c.bios;
  }
}

// The fixture has entered the mode before the body runs, so mode 7 is checked first and the reset
// then leads back to text.
TEST_F(InputTest, TheScreenIsTextUntilTheModeIsEnteredAndMode0DhAfter) {
  EXPECT_EQ(input::VideoModeNumber().screenModeNumber, 7);
  EXPECT_EQ(input::VideoModeNumber().textColumns, 40);
  display::Reset();
  EXPECT_EQ(input::VideoModeNumber().screenModeNumber, 0);
  EXPECT_EQ(input::VideoModeNumber().textColumns, 80);
}

}  // namespace
