// The line tool: a square of PenSize + 1 parallel lines, the rubber band while the pointer
// rests, and the line committed to where the button was let go.
#include "tool_fixture.h"

namespace {

// Every pixel of `line` moved by each offset of the pen's square.
PixelSet Thick(const PixelSet& line, int penSize) {
  const int h = penSize / 2;
  PixelSet set;
  for (const auto& [x, y] : line)
    for (int i = 0; i <= penSize; ++i)
      for (int j = 0; j <= penSize; ++j)
        if (display::OnPage(x + i - h, y + j - h)) set.insert({x + i - h, y + j - h});
  return set;
}

}  // namespace

TEST_F(ToolTest, AClickDrawsTheSquareOfThePen) {
  UseColour(4);
  struct Case {
    int penSize, x, y;
    int x0, y0, x1, y1;  // the square
  } cases[] = {
      {0, 100, 100, 100, 100, 100, 100}, {1, 100, 100, 100, 100, 101, 101},
      {2, 100, 100, 99, 99, 101, 101},   {3, 100, 100, 99, 99, 102, 102},
      {4, 100, 100, 98, 98, 102, 102},   {5, 100, 100, 98, 98, 103, 103},
      {5, 0, 0, 0, 0, 3, 3},             {5, 319, 199, 317, 197, 319, 199},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "PenSize " << c.penSize << " at " << c.x << "," << c.y);
    shell::State().penSize = static_cast<int16_t>(c.penSize);
    SetPicture([](int, int) { return 15; });
    RunTool(tools::LineTool, {Held(c.x, c.y), Up(c.x, c.y), Right(c.x, c.y)});
    EXPECT_EQ(NotColour(PageData(5)), Coloured(FilledRect(c.x0, c.y0, c.x1, c.y1), 4));
    EXPECT_EQ(NotColour(PageData(6)), PixelColours{});
  }
}

TEST_F(ToolTest, ThickLinesInEveryDirection) {
  UseColour(1);
  shell::State().penSize = 2;
  for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1},
                              {1, -1}, {-1, 1}}) {
    SCOPED_TRACE(testing::Message() << "towards " << dx << "," << dy);
    SetPicture([](int, int) { return 15; });
    RunTool(tools::LineTool, DragScript({100, 100}, {100 + 10 * dx, 100 + 10 * dy}, 5));
    PixelSet line;
    for (int k = 0; k <= 10; ++k) line.insert({100 + k * dx, 100 + k * dy});
    EXPECT_EQ(NotColour(PageData(5)), Coloured(Thick(line, 2), 1));
  }
}

TEST_F(ToolTest, TheLineEndsWhereTheButtonIsLetGo) {
  UseColour(4);
  RunTool(tools::LineTool,
          {Held(100, 100), Held(120, 100), Held(120, 100), Up(100, 130), Right(100, 130)});
  // The band is drawn straight onto the screen and seen while the pointer rests.
  EXPECT_TRUE(shown[1] == PageData(6));
  EXPECT_EQ(PixelOf(shown[2], 110, 100), 4);
  EXPECT_EQ(NotColour(picture[2]), PixelColours{});
  EXPECT_EQ(NotColour(PageData(5)), Coloured(Column(100, 100, 130), 4));
}
