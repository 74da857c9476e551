// The erasers: a 7 by 6 block whitened at every iteration of a stroke, whole or only where it
// has the current colour, under a frame of three boxes.
#include "tool_fixture.h"

namespace {

// The block erased at (x, y): three rows above the pointer, two below.
PixelSet Block(int x, int y) { return FilledRect(x - 3, y - 3, x + 3, y + 2); }

// The whole page in colour 4. Tests remove or recolour pixels in this map to describe what a
// stroke leaves.
PixelColours Red() {
  PixelColours map;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) map[{x, y}] = 4;
  return map;
}

// Even columns are 4 and odd ones 9, so any block covers both the current colour and another.
int Stripes(int x, int) { return x % 2 ? 9 : 4; }

}  // namespace

TEST_F(ToolTest, TheEraserWhitensItsBlock) {
  struct Case {
    const char* what;
    std::vector<Step> script;
    PixelSet erased;
  };
  // Two steps from x 50 to 80 stamp at 50, 65 and 80. The blocks cover columns 47-53, 62-68 and
  // 77-83, leaving 54-61 and 69-76 red.
  PixelSet trail = Block(50, 50);
  for (const auto& p : Block(65, 50)) trail.insert(p);
  for (const auto& p : Block(80, 50)) trail.insert(p);
  const Case cases[] = {
      {"a click", {Held(100, 100), Up(100, 100), Right(100, 100)}, Block(100, 100)},
      {"at the page's corner", {Held(1, 1), Up(1, 1), Right(1, 1)}, FilledRect(0, 0, 4, 3)},
      // One stamp an iteration: a fast drag leaves gaps.
      {"a fast drag", DragScript({50, 50}, {80, 50}, 2), trail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPicture([](int, int) { return 4; });
    RunTool(tools::EraserTool, c.script);
    PixelColours expected = Red();
    // NotColour leaves white pixels out by default, so an erased pixel is missing from the map.
    for (const auto& p : c.erased) expected.erase(p);
    EXPECT_EQ(NotColour(PageData(5)), expected);
    EXPECT_EQ(NotColour(PageData(6)), Red());
  }
}

TEST_F(ToolTest, EveryStampIsCommittedAtOnce) {
  SetPicture([](int, int) { return 4; });
  RunTool(tools::EraserTool, {Held(100, 100), Held(130, 100), Up(130, 100), Right(130, 100)});
  EXPECT_EQ(PixelOf(picture[0], 100, 100), 15);
  // The first block ends at x 103, so 130 stays red until the second iteration.
  EXPECT_EQ(PixelOf(picture[0], 130, 100), 4);
  EXPECT_EQ(PixelOf(picture[1], 130, 100), 15);
}

TEST_F(ToolTest, TheColourEraserLeavesOtherColours) {
  UseColour(4);
  SetPicture(Stripes);
  RunTool(tools::ColourEraserTool, {Held(100, 100), Up(100, 100), Right(100, 100)});
  PixelColours expected;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) expected[{x, y}] = Stripes(x, y);
  // Columns 97 to 103: 98, 100 and 102 turn white, the odd ones keep 9.
  for (const auto& p : Block(100, 100))
    if (expected[p] == 4) expected[p] = 15;
  // No pixel has colour -1, so the map holds the whole page, white included.
  PixelColours seen = NotColour(PageData(5), -1);
  EXPECT_EQ(seen, expected);
}

TEST_F(ToolTest, TheColourEraserInWhiteChangesNothingButStillSavesTheUndoPage) {
  UseColour(15);
  SetPicture(Stripes);
  // Page 6 starts out different from the picture, so finding the picture there proves the save.
  PaintPage(6, 2);
  const display::Page before = PageData(5);
  RunTool(tools::ColourEraserTool, {Held(100, 100), Held(110, 100), Up(110, 100), Right(110, 100)});
  EXPECT_TRUE(PageData(5) == before);
  EXPECT_TRUE(PageData(6) == before);
}

TEST_F(ToolTest, TheEraserFrameEnclosesTheBlock) {
  for (void (*tool)() : {tools::EraserTool, tools::ColourEraserTool}) {
    SetPicture([](int, int) { return 4; });
    // The button is never held, so only the frame can change the screen.
    RunTool(tool, {Up(100, 100), Up(100, 100), Right(100, 100)});
    PixelColours expected = Red();
    // The block spans 97-103 by 97-102; the innermost box lies one pixel outside it.
    for (const auto& p : RectOutline(94, 94, 106, 105)) expected[p] = 0;
    for (const auto& p : RectOutline(95, 95, 105, 104)) expected[p] = 14;
    for (const auto& p : RectOutline(96, 96, 104, 103)) expected[p] = 0;
    EXPECT_EQ(NotColour(shown[1], -1), expected);
  }
}
