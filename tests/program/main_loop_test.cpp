// The main loop: which press lands in which region, what a pass does with it, and that the
// loop acts on every pass the button stays down.
#include <map>
#include <set>

#include "program/program.h"
#include "shell/running_shell_fixture.h"

using shell::Control;

namespace {

// The first pixel of a row of page 7 in a colour, inside the palette.
int SwatchX(int colour) {
  // The bounds are the palette region's own inclusive x range, 28 to 315, so a pixel of the same
  // colour outside it, such as one in the colour well, is not taken for a swatch.
  for (int x = 28; x <= 315; ++x)
    if (PixelOn(7, x, 188) == colour) return x;
  return -1;
}

}  // namespace

TEST(ClickRegionsTest, EdgesAreInclusive) {
  // Several cases pair the last coordinate inside a box with the first one outside. The line
  // tool's box runs from 168 to 211 across and 9 to 45 down, so x 167 and 212 and y 8 and 46 must
  // give no control.
  struct Case {
    int x, y;
    std::optional<Control> control;
  } cases[] = {
      {168, 9, Control::Line},
      {211, 45, Control::Line},
      {167, 9, std::nullopt},
      {212, 45, std::nullopt},
      {168, 8, std::nullopt},
      {168, 46, std::nullopt},
      {27, 190, std::nullopt},
      {316, 190, std::nullopt},
      {28, 181, Control::Palette},
      {315, 195, Control::Palette},
      {28, 180, std::nullopt},
      {28, 196, std::nullopt},
      {4, 188, std::nullopt},
      {22, 188, std::nullopt},  // the colour well
      {4, 190, std::nullopt},
      {22, 190, std::nullopt},
      {7, 23, Control::NameField},
      {152, 32, Control::NameField},
      {6, 23, std::nullopt},
      {7, 7, std::nullopt},  // the label above the name
      {31, 47, Control::Save},
      {120, 56, Control::Save},
      {31, 57, std::nullopt},
      {31, 63, Control::Load},
      {31, 79, Control::New},
      {31, 95, Control::Clear},
      {120, 120, Control::Quit},
      {121, 120, std::nullopt},
      {31, 121, std::nullopt},
      {3, 127, Control::PenSizePicker},
      {63, 176, Control::PenSizePicker},
      {64, 150, std::nullopt},
      {67, 150, std::nullopt},
      {68, 127, Control::BrushShapePicker},
      {157, 176, Control::BrushShapePicker},
      {158, 150, std::nullopt},
      {100, 177, std::nullopt},
      {218, 9, Control::Brush},
      {311, 45, Control::CutAndStamp},
      {168, 51, Control::Rectangle},
      {261, 87, Control::FilledRectangle},
      {268, 51, Control::Eraser},
      {211, 129, Control::Ellipse},
      {218, 93, Control::FilledEllipse},
      {311, 129, Control::ColourEraser},
      {168, 171, Control::Spray},
      {261, 135, Control::Fill},
      {268, 171, Control::Text},
      {214, 30, std::nullopt},
      {290, 48, std::nullopt},  // between the tool buttons
      {0, 0, std::nullopt},
      {319, 199, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::ControlAt(c.x, c.y), c.control) << c.x << "," << c.y;
}

TEST(ClickRegionsTest, ToolButtonsFormTheGrid) {
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) {
      // Column i and row j step by 50 and 42 pixels from the first button. The last one, i = 2 and
      // j = 3, comes out as 268,135 to 311,171.
      const shell::ButtonBox expected{
          static_cast<int16_t>(168 + 50 * i), static_cast<int16_t>(9 + 42 * j),
          static_cast<int16_t>(211 + 50 * i), static_cast<int16_t>(45 + 42 * j)};
      EXPECT_EQ(shell::kToolButtons[3 * j + i].box, expected) << i << "," << j;
      // Both tables are read with the same row-by-row index, so reordering one without the other
      // fails here.
      EXPECT_EQ(shell::kButtonBoxes[3 * j + i], expected) << i << "," << j;
    }
}

TEST(ClickRegionsTest, NoPixelLiesInTwoRegions) {
  std::map<Control, int> area;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) {
      int holders = 0;
      for (const auto& region : shell::kClickRegions) holders += region.bounds.Contains(x, y);
      ASSERT_LE(holders, 1) << x << "," << y;
      // Counted through ControlAt, not through the region table, so the areas below also check
      // that the lookup agrees with the table.
      if (const auto control = shell::ControlAt(x, y)) ++area[*control];
    }
  // Every control is reached, each through one region over its whole box; a button's region
  // is its button.
  std::set<Control> controls;
  for (const auto& region : shell::kClickRegions) {
    // The insert reports false for a control already in the set, which catches a second region for
    // the same control.
    EXPECT_TRUE(controls.insert(region.control).second) << static_cast<int>(region.control);
    const auto& b = region.bounds;
    // Both edges belong to the box, hence the + 1: the line tool's is 44 by 37, or 1628 pixels.
    EXPECT_EQ(area[region.control], (b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1));
    if (static_cast<int>(region.control) < shell::kButtonCount) {
      EXPECT_EQ(b, shell::BoxOf(region.control)) << static_cast<int>(region.control);
    }
  }
  // This count relies on BrushShapePicker having the highest value in the enumeration and on the
  // values running from 0 without gaps. A control added after it needs this line changed.
  EXPECT_EQ(area.size(), static_cast<size_t>(Control::BrushShapePicker) + 1);
}

class MainLoopTest : public RunningShellTest {};

TEST_F(MainLoopTest, PressesThatDoNothing) {
  // Nothing without the left button or outside every region.
  struct Case {
    const char* what;
    int x, y;
    bool left, right;
  } cases[] = {
      {"released over the palette", 300, 190, false, false},
      {"right button over the palette", 300, 190, false, true},
      {"left outside every region", 167, 9, true, false},
      {"left on the colour well", 10, 188, true, false},
  };
  // The cases run on one fixture with no reset between them, so a change left by one also fails
  // those after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PointerAt(c.x, c.y, c.left, c.right);
    program::MainLoopPass();
    RunOutSound();
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(PageData(0) == mainScreen);
    EXPECT_EQ(shell::State().currentColour, 0);
    EXPECT_EQ(Visibility(), 0);
  }
}

TEST_F(MainLoopTest, BothButtonsActLikeTheLeft) {
  // Colour 12 differs from the starting colour 0, so an ignored press would show.
  PointerAt(SwatchX(12), 188, true, true);
  program::MainLoopPass();
  EXPECT_EQ(shell::State().currentColour, 12);
}

TEST_F(MainLoopTest, PicksOnEveryPassWhileTheButtonStaysDown) {
  // Dragged along the palette with the button held: each pass picks what is under it.
  std::vector<int> seen;
  scripted->onPass = [&](int64_t pass) {
    // The colour is noted before the pointer moves on, so each entry is the result of the pass
    // before. Pass 1 sees the starting 0 and points at colour 1, pass 2 sees 1, pass 16 sees 15
    // and points back at 0, and pass 17 notes that 0 before it stops the loop.
    seen.push_back(shell::State().currentColour);
    if (pass > 16) throw StopRun{};
    // The swatch is looked up on row 188 but pressed on row 190, so it has to cover both rows at
    // that x.
    PointerAt(SwatchX(static_cast<int>(pass) % 16), 190);
  };
  EXPECT_THROW(program::MainLoop(), StopRun);
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Visibility(), 0);
}

TEST_F(MainLoopTest, ACommandHeldDownRunsAgain) {
  scripted->onPass = [&](int64_t pass) {
    if (pass > 3) throw StopRun{};
  };
  // The pointer is set once and never released, so passes 1 to 3 each meet the same press; the
  // hook throws at the start of the fourth.
  PointerAt(controls::ControlPoint(Control::New));
  EXPECT_THROW(program::MainLoop(), StopRun);
  RunOutSound();
  int clicks = 0;
  // Only tones of 400 are counted, so other sounds the command may make do not matter.
  for (const Played& p : Sounds()) clicks += p.frequency == 400;
  EXPECT_EQ(clicks, 3);
}

TEST_F(MainLoopTest, QuitEndsTheLoop) {
  scripted->onPass = [&](int64_t pass) {
    // A limit in case the loop does not end: StopRun is not caught below, so reaching pass 11
    // fails the test instead of hanging it.
    if (pass > 10) throw StopRun{};
  };
  PointerAt(controls::ControlPoint(Control::Quit));
  // Stays -1 if the loop returns without throwing ProgramEnd, so a plain return is not mistaken
  // for an exit with status 0.
  int status = -1;
  try {
    program::MainLoop();
  } catch (const core::ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Passes(), 1);
}
