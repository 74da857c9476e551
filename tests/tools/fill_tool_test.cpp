// The fill: the region of one colour under the pointer, connected through its four neighbours,
// filled whole however many seeds it takes; one fill an iteration, the undo page saved only by
// a fill that changes something; the bucket cursor.
#include "tool_fixture.h"
#include "tools/paint_tools.h"

namespace {

// A black diagonal from (100, 0) to (299, 199) on white: the two sides touch only diagonally.
int Diagonal(int x, int y) { return x == y + 100 ? 0 : 15; }

enum class Side { Left, Right };
PixelColours DiagonalFilled(std::initializer_list<Side> sides, int colour) {
  PixelColours map;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) {
      int c = Diagonal(x, y);
      for (Side s : sides)
        if ((s == Side::Left && x < y + 100) || (s == Side::Right && x > y + 100)) c = colour;
      map[{x, y}] = c;
    }
  return map;
}

PixelColours AllOf(const display::Page& page) {
  PixelColours map;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) map[{x, y}] = display::PixelAt(page, x, y);
  return map;
}

std::vector<Step> Click(int x, int y) { return {Held(x, y), Up(x, y), Right(x, y)}; }

// The bucket at (x, y), stroke by stroke as the cursor's macro draws it; later strokes over
// earlier ones.
PixelColours Bucket(int x, int y) {
  struct Stroke {
    int x0, y0, dx, dy, steps, colour;
  };
  const Stroke strokes[] = {
      {0, 0, 0, -1, 1, 13},     {0, -1, 1, 0, 1, 13},     {1, -1, 0, -1, 5, 13},
      {1, -6, -1, 0, 1, 13},    {0, -6, 0, 1, 4, 13},     {0, -2, -1, 1, 1, 13},
      {-1, -1, 0, -1, 6, 13},   {-1, -7, 1, 0, 1, 13},    {0, -7, 0, -1, 1, 13},
      {0, -8, -1, -1, 2, 13},   {-3, -10, -1, -1, 6, 0},  {-9, -16, -1, 1, 10, 0},
      {-19, -6, 1, 1, 8, 0},    {-11, 2, 1, -1, 10, 0},   {-1, -8, -1, -1, 1, 0},
      {-7, -11, -1, -1, 6, 7},
  };
  PixelColours map;
  for (const Stroke& s : strokes)
    for (int i = 0; i <= s.steps; ++i) map[{x + s.x0 + i * s.dx, y + s.y0 + i * s.dy}] = s.colour;
  return map;
}

}  // namespace

class FillTest : public ToolTest {};

TEST_F(FillTest, TheFillStopsAtADiagonalLine) {
  struct Case {
    const char* what;
    int x, y;
    PixelColours expected;
  };
  PixelColours onTheLine = DiagonalFilled({}, 4);
  onTheLine[{150, 50}] = 4;  // its neighbours all white: a region of one pixel
  const Case cases[] = {
      {"left of it, out to three edges", 10, 100, DiagonalFilled({Side::Left}, 4)},
      {"right of it", 300, 50, DiagonalFilled({Side::Right}, 4)},
      {"on it", 150, 50, onTheLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPicture(Diagonal);
    UseColour(4);
    RunTool(tools::FillTool, Click(c.x, c.y));
    EXPECT_EQ(AllOf(PageData(5)), c.expected);
    EXPECT_EQ(AllOf(PageData(6)), DiagonalFilled({}, 4));
    EXPECT_TRUE(PageData(0) == mainScreen);
  }
  EXPECT_EQ(Sounds(), Concat({kPressSounds, kPressSounds, kPressSounds}));
}

// Every other row broken into one-pixel teeth: each tooth needs a seed of its own, far more
// than 8000 in all, and every one of them is filled.
TEST_F(FillTest, TheFillCompletesARegionOfManyThousandSeeds) {
  auto comb = [](int x, int y) { return y % 2 && x % 2 ? 0 : 15; };
  SetPicture(comb);
  UseColour(2);
  RunTool(tools::FillTool, Click(160, 100));
  EXPECT_GT(tools::TheFillStack().count, 3 * tools::FillStack::kOrdinarySeeds);
  PixelColours expected;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) expected[{x, y}] = comb(x, y) == 0 ? 0 : 2;
  EXPECT_EQ(AllOf(PageData(5)), expected);
}

// A fill that changes nothing leaves the undo page alone; one that does saves it first.
namespace {

// A fill reads the pointer twice, so each held iteration takes two steps of a script.
std::vector<Step> HeldFor(int iterations, int x, int y) {
  return std::vector<Step>(2 * iterations, Held(x, y));
}

std::vector<Step> Then(std::vector<Step> first, std::initializer_list<Step> more) {
  first.insert(first.end(), more);
  return first;
}

}  // namespace

TEST_F(FillTest, UndoAfterAHeldClickTakesTheFillBack) {
  SetPicture(Diagonal);
  UseColour(4);
  RunTool(tools::FillTool, Then(HeldFor(3, 10, 100), {Up(10, 100), Both(10, 100), Up(10, 100),
                                                      Right(10, 100)}));
  EXPECT_EQ(AllOf(picture[5]), DiagonalFilled({Side::Left}, 4));
  EXPECT_EQ(AllOf(PageData(5)), DiagonalFilled({}, 4));
  EXPECT_EQ(AllOf(PageData(6)), DiagonalFilled({}, 4));
  EXPECT_EQ(Sounds(), Concat({kPressSounds, kUndoTones}));
}

TEST_F(FillTest, UndoAfterADragAcrossTwoRegionsTakesBackTheSecond) {
  SetPicture(Diagonal);
  UseColour(4);
  std::vector<Step> script = HeldFor(2, 10, 100);
  for (const Step& s : HeldFor(2, 300, 50)) script.push_back(s);
  RunTool(tools::FillTool,
          Then(script, {Up(300, 50), Both(300, 50), Up(300, 50), Right(300, 50)}));
  EXPECT_EQ(AllOf(picture[7]), DiagonalFilled({Side::Left, Side::Right}, 4));
  EXPECT_EQ(AllOf(PageData(5)), DiagonalFilled({Side::Left}, 4));
  EXPECT_EQ(AllOf(PageData(6)), DiagonalFilled({Side::Left}, 4));
}

TEST_F(FillTest, AClickOnTheFillColourKeepsTheUndoPage) {
  SetPicture([](int, int) { return 4; });
  PaintPage(6, 2);
  UseColour(4);
  RunTool(tools::FillTool, Click(100, 100));
  EXPECT_EQ(NotColour(PageData(5), 4), PixelColours{});
  EXPECT_EQ(NotColour(PageData(6), 2), PixelColours{});
}

TEST_F(FillTest, TheFillCursorIsABucketPouringOntoThePointer) {
  UseColour(4);
  RunTool(tools::FillTool, {Up(100, 100), Up(100, 100), Up(101, 100), Right(101, 100)});
  // No canvas at entry: the main screen stays until the pointer is first seen to move.
  EXPECT_TRUE(entryShown == mainScreen);
  EXPECT_TRUE(shown[0] == PageData(5));
  EXPECT_EQ(NotColour(shown[1]), Bucket(100, 100));
  EXPECT_TRUE(shown[2] == PageData(5));
  EXPECT_TRUE(PageData(0) == mainScreen);
}
