// The spray: the same fourteen dots on every held iteration, clipped at the page's edges, and
// the same dots as the cursor.
#include "tool_fixture.h"
#include "tools/tools.h"

namespace {

// The dots as offsets from the pointer.
constexpr std::pair<int, int> kDots[14] = {
    {0, -5}, {-4, -4}, {-1, -3}, {2, -3}, {-4, -2}, {-6, -1}, {0, -1},
    {-2, 0}, {3, 0},   {1, 1},   {-5, 1}, {-1, 2},  {-3, 3},  {1, 3},
};

PixelSet Dots(int x, int y) {
  PixelSet set;
  for (const auto& [dx, dy] : kDots)
    if (display::OnPage(x + dx, y + dy)) set.insert({x + dx, y + dy});
  return set;
}

}  // namespace

class SprayTest : public ToolTest {};

TEST_F(SprayTest, TheSprayStampsItsFourteenDots) {
  struct Case {
    const char* what;
    std::vector<Step> script;
    PixelSet dots;
  };
  PixelSet trail = Dots(100, 100);
  for (const auto& p : Dots(120, 110)) trail.insert(p);
  const Case cases[] = {
      {"a click", {Held(100, 100), Up(100, 100), Right(100, 100)}, Dots(100, 100)},
      {"held still",
       {Held(100, 100), Held(100, 100), Held(100, 100), Up(100, 100), Right(100, 100)},
       Dots(100, 100)},
      {"a drag", {Held(100, 100), Held(120, 110), Up(120, 110), Right(120, 110)}, trail},
      {"at the top left corner", {Held(2, 1), Up(2, 1), Right(2, 1)}, Dots(2, 1)},
      {"at the bottom right corner",
       {Held(318, 199), Up(318, 199), Right(318, 199)},
       Dots(318, 199)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPicture([](int, int) { return 15; });
    UseColour(5);
    RunTool(tools::SprayTool, c.script);
    EXPECT_EQ(NotColour(PageData(5)), Coloured(c.dots, 5));
    EXPECT_EQ(NotColour(PageData(6)), PixelColours{});
  }
  EXPECT_EQ(Dots(100, 100).size(), 14u);
  EXPECT_EQ(Dots(100, 100).count({100, 100}), 0u);
}

// The cursor is the pattern in the current colour, shown while the pointer rests, invisible
// where the picture already has that colour.
TEST_F(SprayTest, TheSprayCursorIsThePattern) {
  SetPicture([](int x, int) { return x < 100 ? 12 : 15; });
  UseColour(12);
  RunTool(tools::SprayTool, {Up(100, 100), Up(100, 100), Up(101, 100), Right(101, 100)});
  EXPECT_TRUE(shown[0] == PageData(5));
  PixelColours expected = NotColour(PageData(5));
  for (const auto& p : Dots(100, 100)) expected[p] = 12;
  EXPECT_EQ(NotColour(shown[1]), expected);
  EXPECT_TRUE(shown[2] == PageData(5));
  EXPECT_TRUE(PageData(0) == mainScreen);
}
