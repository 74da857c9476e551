// The click feedback and the way back to the main screen.
#include "running_shell_fixture.h"

class PressButtonTest : public RunningShellTest {};

TEST_F(PressButtonTest, TwoTonesAndTheBevelPressedInWhileTheFirstSounds) {
  const shell::ButtonBox box = shell::BoxOf(shell::Control::Save);
  host->RecordFrames(true);
  host->PassSlot();  // the main loop's pass that saw the press
  host->ClearFrames();
  shell::PressButton(box);
  // It returns under the second rest, which has not begun yet.
  EXPECT_EQ(Sounds(), (std::vector<Played>{{0, 120}, {400, 33}}));
  EXPECT_TRUE(PageData(0) == mainScreen);  // raised again, exactly as drawn

  // While the 400 Hz tone sounded the screen showed the button sunken.
  const auto& frames = host->Frames();
  ASSERT_FALSE(frames.empty());
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.microseconds);
    EXPECT_EQ(frame.Pixel(box.x0, box.y0), 8);
    EXPECT_EQ(frame.Pixel(box.x1 - 1, box.y0), 8);
    EXPECT_EQ(frame.Pixel(box.x0, box.y1 - 1), 8);
    EXPECT_EQ(frame.Pixel(box.x1, box.y1), 15);
    EXPECT_EQ(frame.Pixel(box.x0 + 1, box.y1), 15);
    // The corners are the main screen's.
    EXPECT_EQ(frame.Pixel(box.x1, box.y0), PixelOn(7, box.x1, box.y0));
    EXPECT_EQ(frame.Pixel(box.x0, box.y1), PixelOn(7, box.x0, box.y1));
  }
  RunOutSound();
  EXPECT_EQ(Sounds(), kPressSounds);
  // Back to back, from the first step on.
  const auto& log = host->SoundLog();
  for (size_t i = 1; i < log.size(); ++i)
    EXPECT_EQ(log[i].step, log[i - 1].step + log[i - 1].steps);
}

TEST_F(PressButtonTest, ActionsBeginOnPageZeroWithThePointerHidden) {
  // Drawn on page 0 even with another page active, and nothing else drawn there.
  display::ChooseScreenPages(7, 0);
  host->RecordFrames(true);
  host->PassSlot();
  host->ClearFrames();
  const shell::ButtonBox box = shell::BoxOf(shell::Control::Clear);
  shell::BeginButtonAction(shell::Control::Clear);
  EXPECT_EQ(Visibility(), -1);
  EXPECT_EQ(display::State().activePage, 0);
  EXPECT_EQ(display::State().visualPage, 0);
  EXPECT_TRUE(PageData(0) == mainScreen);
  ASSERT_FALSE(host->Frames().empty());
  EXPECT_EQ(host->Frames().front().Pixel(box.x0, box.y0), 8);
}

class ReturnToMainScreenTest : public RunningShellTest {};

TEST_F(ReturnToMainScreenTest, FromAnyPageStateWithFreshMarks) {
  shell::State().currentColour = 13;
  shell::State().penSize = 2;
  shell::State().brushShape = 7;
  shell::State().pictureName = "DOG";
  for (display::PageIndex active : {0, 2, 5, 7}) {
    SCOPED_TRACE(active);
    // Whatever the caller left on page 0, with the pointer hidden once.
    PaintPage(0, 4);
    display::ChooseScreenPages(active, active == 7 ? 5 : 0);
    input::HidePointer();
    const display::Page toolbar = PageData(7);
    shell::ReturnToMainScreen();
    EXPECT_EQ(display::State().activePage, 0);
    EXPECT_EQ(display::State().visualPage, 0);
    EXPECT_EQ(Visibility(), 0);
    EXPECT_TRUE(PageData(7) == toolbar);
    // Page 7 with the marks of the current settings and the name.
    PixelSet marks;
    for (int y = 181; y <= 195; ++y)
      for (const auto& p : Row(y, 4, 22)) marks.insert(p);
    for (const auto& p : MarkPixels(24, 135)) marks.insert(p);
    for (const auto& p : MarkPixels(78, 162)) marks.insert(p);
    for (const auto& [x, y] : PagesDiffer(0, 7))
      if (!marks.count({x, y})) {
        ASSERT_TRUE(y >= 24 && y <= 31) << x << "," << y;
      }
    EXPECT_EQ(PixelOn(0, 10, 190), 13);
    ExpectTextOn(0, 4, 3, "DOG.GRA", 9);
  }
}
