/*
 * Checks shell::DrawBevel against a page filled with one known colour, so that a pixel the bevel
 * skips still reads as that colour.
 */
#include "shell_fixture.h"

using namespace display;

namespace {

class BevelTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    DrawLine({0, 0}, {319, 199}, kUnder, {}, LineKind::FilledBox);
  }
  // Must differ from 15 and 8, the bevel colours, or PixelsOf would count background as edge.
  static constexpr int kUnder = 5;
};

PixelSet PixelsOf(int colour) {
  PixelSet set;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (GetPixel(x, y) == colour) set.insert({x, y});
  return set;
}

}  // namespace

TEST_F(BevelTest, FourEdgesInTwoColoursAndTwoCornersLeftAlone) {
  shell::DrawBevel({10, 20, 15, 24}, 15, 8);
  // Each edge stops one pixel short of the corners (15,20) and (10,24), which belong to neither
  // colour.
  EXPECT_EQ(PixelsOf(15), Union({Row(20, 10, 14), Column(10, 20, 23)}));
  EXPECT_EQ(PixelsOf(8), Union({Row(24, 11, 15), Column(15, 21, 24)}));
  EXPECT_EQ(GetPixel(15, 20), kUnder);
  EXPECT_EQ(GetPixel(10, 24), kUnder);
  EXPECT_EQ(GetPixel(12, 22), kUnder);  // the inside
}

TEST_F(BevelTest, PressedInAndRaisedAgainIsTheRaisedBevel) {
  const shell::ButtonBox box = shell::BoxOf(shell::Control::Line);
  shell::DrawBevel(box, 15, 8);
  // A copy, so the later redraws leave it unchanged.
  const Page raised = State().pages[0];
  shell::DrawBevel(box, 8, 15);
  EXPECT_EQ(GetPixel(box.x0, box.y0), 8);
  EXPECT_EQ(GetPixel(box.x1, box.y1), 15);
  shell::DrawBevel(box, 15, 8);
  EXPECT_TRUE(State().pages[0] == raised);
}
