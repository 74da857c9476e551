// The rectangle tools: outline and filled box between the press and the release, dragged in
// every direction.
#include "tool_fixture.h"

TEST_F(ToolTest, BoxesInEveryDirection) {
  UseColour(9);
  struct Case {
    int x0, y0, x1, y1;
  } drags[] = {
      {100, 100, 130, 120}, {130, 120, 100, 100}, {100, 120, 130, 100},
      {130, 100, 100, 120}, {100, 100, 100, 100},  // a click: one pixel
      {100, 100, 140, 100},                        // along a row: a line
      {100, 100, 100, 60},                         // along a column
      {319, 199, 310, 190},                        // at the page's corner
  };
  for (const bool filled : {false, true}) {
    for (const Case& d : drags) {
      SCOPED_TRACE(testing::Message() << (filled ? "filled " : "outline ") << d.x0 << "," << d.y0
                                      << " to " << d.x1 << "," << d.y1);
      SetPicture([](int, int) { return 15; });
      RunTool(filled ? tools::FilledRectangleTool : tools::RectangleTool,
              DragScript({d.x0, d.y0}, {d.x1, d.y1}));
      const PixelSet expected =
          filled ? FilledRect(d.x0, d.y0, d.x1, d.y1) : RectOutline(d.x0, d.y0, d.x1, d.y1);
      EXPECT_EQ(NotColour(PageData(5)), Coloured(expected, 9));
    }
  }
}

TEST_F(ToolTest, TheBoxIsCommittedAtTheReleasePosition) {
  UseColour(2);
  RunTool(tools::FilledRectangleTool,
          {Held(50, 50), Held(90, 90), Held(90, 90), Up(60, 55), Right(60, 55)});
  // The last band reached (90, 90) and showed while the pointer rested there.
  EXPECT_EQ(PixelOf(shown[2], 80, 80), 2);
  EXPECT_EQ(NotColour(PageData(5)), Coloured(FilledRect(50, 50, 60, 55), 2));
}
