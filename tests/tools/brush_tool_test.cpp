// The brush: the twelve shapes stamped at the pointer, the round ones in two passes, the trail
// of stamps a drag leaves, shape 12 as one connected line, and the range it leaves.
#include <algorithm>
#include <map>

#include "tool_fixture.h"
#include "tools/tools.h"

namespace {

// A triangle pointing up, its base on row y + baseRow, one pixel narrower on each side a row
// up, to the one-pixel apex.
PixelSet Triangle(int x, int y, int baseRow, int baseHalfWidth) {
  PixelSet set;
  for (int i = 0; i <= baseHalfWidth; ++i)
    for (int dx = -(baseHalfWidth - i); dx <= baseHalfWidth - i; ++dx)
      set.insert({x + dx, y + baseRow - i});
  return set;
}

PixelSet DiagonalDown(int x0, int y0, int length) {
  PixelSet set;
  for (int i = 0; i <= length; ++i) set.insert({x0 + i, y0 + i});
  return set;
}

std::vector<Step> Click(int x, int y) { return {Held(x, y), Up(x, y), Right(x, y)}; }

}  // namespace

class BrushTest : public ToolTest {
 protected:
  void Brush(int shape, int colour, const std::vector<Step>& script) {
    SetPicture([](int, int) { return 15; });
    shell::State().brushShape = static_cast<int16_t>(shape);
    UseColour(colour);
    RunTool(tools::BrushTool, script);
  }
};

TEST_F(BrushTest, EveryShapeStampsItsPixels) {
  struct Case {
    int shape;
    PixelSet pixels;  // at the pointer (100, 100)
  };
  const Case cases[] = {
      {1, FilledRect(94, 95, 106, 105)},
      {2, FilledRect(95, 96, 104, 104)},  // one further left than right
      {3, FilledRect(96, 97, 103, 103)},
      {7, Triangle(100, 100, 3, 6)},
      {8, Triangle(100, 100, 2, 5)},
      {9, Triangle(100, 100, 2, 4)},
      // Mostly right of the pointer.
      {10, Union({DiagonalDown(97, 97, 6), DiagonalDown(98, 97, 6), DiagonalDown(99, 97, 6)})},
      {11, Union({FilledRect(95, 99, 105, 100)})},
      {12, {{100, 100}}},  // a line from the pointer to itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    Brush(c.shape, 4, Click(100, 100));
    EXPECT_EQ(NotColour(PageData(5)), Coloured(c.pixels, 4));
    EXPECT_EQ(NotColour(PageData(6)), PixelColours{});
  }
}

// The round shapes: solid discs in the brush colour, symmetric, one run a row, as wide as the
// radius gives and, for the big one, flatter by the screen's aspect.
TEST_F(BrushTest, TheRoundShapesAreSolidDiscs) {
  struct Case {
    int shape;
    int across, down;  // half-axes
  };
  const Case cases[] = {{4, 7, 6}, {5, 5, 5}, {6, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    Brush(c.shape, 9, Click(100, 100));
    const PixelColours disc = NotColour(PageData(5));
    int top = 200, bottom = -1;
    for (const auto& [p, colour] : disc) {
      EXPECT_EQ(colour, 9);
      EXPECT_EQ(disc.count({200 - p.first, p.second}), 1u) << p.first << "," << p.second;
      EXPECT_EQ(disc.count({p.first, 200 - p.second}), 1u) << p.first << "," << p.second;
      top = std::min(top, p.second - 100);
      bottom = std::max(bottom, p.second - 100);
    }
    EXPECT_EQ(-top, c.down);
    EXPECT_EQ(bottom, c.down);
    for (int dy = top; dy <= bottom; ++dy) {
      int width = 0;
      while (disc.count({100 + width + 1, 100 + dy})) ++width;
      for (int dx = -width; dx <= width; ++dx) EXPECT_EQ(disc.count({100 + dx, 100 + dy}), 1u);
      EXPECT_EQ(disc.count({100 + width + 1, 100 + dy}), 0u);
      if (dy == 0) {
        EXPECT_EQ(width, c.across);
      }
    }
  }
}

// The contrast pass wipes the brush colour already inside, so the disc comes out whole.
TEST_F(BrushTest, ADiscOverItsOwnColourComesOutWhole) {
  for (int colour : {0, 4, 8, 15}) {
    SCOPED_TRACE(colour);
    const int background = colour == 15 ? 14 : 15;
    SetPicture([&](int x, int) { return x == 102 ? colour : background; });
    shell::State().brushShape = 5;
    UseColour(colour);
    RunTool(tools::BrushTool, Click(100, 100));
    for (int x = 95; x <= 105; ++x) EXPECT_EQ(PixelOf(PageData(5), x, 100), colour) << x;
    EXPECT_EQ(PixelOf(PageData(5), 106, 100), background);
    EXPECT_EQ(PixelOf(PageData(5), 102, 20), colour);
  }
}

TEST(ContrastColour, PairsTheTwoHalvesOfThePalette) {
  const std::pair<int, int> pairs[] = {{0, 8}, {1, 9}, {7, 15}, {8, 0}, {12, 4}, {15, 7}};
  for (const auto& [colour, contrast] : pairs) EXPECT_EQ(tools::ContrastColour(colour), contrast);
}

TEST_F(BrushTest, AFastDragLeavesSeparateStamps) {
  Brush(1, 2, DragScript({50, 50}, {110, 50}, 2));
  EXPECT_EQ(NotColour(PageData(5)),
            Coloured(Union({FilledRect(44, 45, 56, 55), FilledRect(74, 45, 86, 55),
                            FilledRect(104, 45, 116, 55)}),
                     2));
}

TEST_F(BrushTest, ShapeTwelveJoinsTheStampsIntoOneLine) {
  struct Case {
    const char* what;
    std::vector<Step> script;
    PixelSet line;
  };
  const Case cases[] = {
      {"right, down, diagonally",
       {Held(50, 50), Held(80, 50), Held(80, 80), Held(110, 110), Up(110, 110), Right(110, 110)},
       Union({FilledRect(50, 50, 80, 50), FilledRect(80, 50, 80, 80), DiagonalDown(80, 80, 30)})},
      // The stroke goes on through an undo: the line resumes from the last stamp.
      {"through an undo",
       {Held(50, 50), Held(80, 50), Both(80, 50), Held(80, 80), Up(80, 80), Right(80, 80)},
       FilledRect(80, 50, 80, 80)},
      // A new stroke starts from where it is pressed, not from the last one's end.
      {"two strokes",
       {Held(50, 50), Up(50, 50), Held(90, 90), Up(90, 90), Right(90, 90)},
       {{50, 50}, {90, 90}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Brush(12, 0, c.script);
    EXPECT_EQ(NotColour(PageData(5)), Coloured(c.line, 0));
  }
}

// However far the pointer jumps between iterations, every pixel touches the next one.
TEST_F(BrushTest, ShapeTwelveStaysConnectedOnAFastDrag) {
  Brush(
      12, 1,
      {Held(10, 20), Held(200, 45), Held(30, 190), Held(310, 100), Up(310, 100), Right(310, 100)});
  const PixelColours line = NotColour(PageData(5));
  ASSERT_FALSE(line.empty());
  PixelSet reached = {{10, 20}};
  std::vector<std::pair<int, int>> todo = {{10, 20}};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (line.count({x + dx, y + dy}) && reached.insert({x + dx, y + dy}).second)
          todo.push_back({x + dx, y + dy});
  }
  EXPECT_EQ(reached.size(), line.size());
  for (auto p : {std::pair{200, 45}, {30, 190}, {310, 100}}) EXPECT_EQ(reached.count(p), 1u);
}

TEST_F(BrushTest, LeavesThePointerRangeAtTheWholeScreen) {
  input::LimitPointer(10, 10, 50, 50);
  Brush(3, 4, {Right(30, 30)});
  EXPECT_EQ(host->Driver().Range(), (machine::DriverRange{0, 638, 0, 199}));
  EXPECT_TRUE(PageData(0) == mainScreen);
  EXPECT_EQ(Sounds(), kPressSounds);
}

// The main loop's buttons start the three painting tools, the button still held.
TEST_F(ToolTest, TheMainLoopStartsTheBrushTheSprayAndTheFill) {
  const tools::Tool painting[] = {tools::ToolOf(shell::Control::Brush),
                                  tools::ToolOf(shell::Control::Spray),
                                  tools::ToolOf(shell::Control::Fill)};
  const auto stripes = [](int, int y) { return y % 8 ? 15 : 4; };
  // Pixels, from the press, that tell the button's own tool from the others: the brush's box,
  // the spray's top dot, the fill running along the white band.
  struct Mark {
    int dx, dy, colour;
  };
  const std::map<shell::Control, std::vector<Mark>> marks = {
      {shell::Control::Brush, {{6, 0, 2}, {-6, 5, 2}, {50, 0, 15}}},
      {shell::Control::Spray, {{0, -5, 2}, {6, 0, 15}}},
      {shell::Control::Fill, {{50, 0, 2}, {0, -5, 15}}},
  };
  shell::State().brushShape = 1;
  UseColour(2);
  for (const tools::Tool& tool : painting) {
    SCOPED_TRACE(tool.name);
    const shell::ButtonBox box = shell::BoxOf(tool.button);
    const int x = box.x0 + 10, y = box.y0 + 10;
    // The click that started it let go, then pressed again.
    const std::vector<Step> steps = {Held(x, y), Up(x, y), Held(x, y),
                                     Held(x, y), Up(x, y), Right(x, y)};
    SetPicture(stripes);
    const display::Page before = PageData(5);
    const display::Page started = StartFromMainLoop(tool, steps, stripes);
    EXPECT_FALSE(started == before);
    for (const Mark& m : marks.at(tool.button))
      EXPECT_EQ(PixelOf(started, x + m.dx, y + m.dy), m.colour) << m.dx << "," << m.dy;
  }
}
