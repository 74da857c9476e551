// The ellipse tools: centred on the press, the horizontal drag the radius and the vertical
// drag over 25 the aspect; the filled one commits a white pass and then its colour.
#include "tool_fixture.h"

namespace {

constexpr int kCx = 100, kCy = 100;

PixelSet Around(std::initializer_list<std::pair<int, int>> offsets) {
  PixelSet set;
  for (const auto& [dx, dy] : offsets) set.insert({kCx + dx, kCy + dy});
  return set;
}

// Radius 2 at aspect 1: the twelve pixels of the small circle, and the circle filled.
const PixelSet kCircle2 = Around({{0, 2},
                                  {0, -2},
                                  {2, 0},
                                  {-2, 0},
                                  {1, 2},
                                  {-1, 2},
                                  {1, -2},
                                  {-1, -2},
                                  {2, 1},
                                  {2, -1},
                                  {-2, 1},
                                  {-2, -1}});
PixelSet Disc2() {
  PixelSet set = kCircle2;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) set.insert({kCx + dx, kCy + dy});
  return set;
}

struct Drag {
  const char* what;
  int dx, dy;
  PixelSet outline;
  PixelSet filled;
};

std::vector<Drag> Drags() {
  const PixelSet centre = Around({{0, 0}});
  const PixelSet row = Row(kCy, kCx - 5, kCx + 5);
  return {
      {"a click", 0, 0, centre, centre},
      {"right: aspect 0", 5, 0, row, row},
      {"left: aspect 0", -5, 0, row, row},
      {"down: radius 0", 0, 30, centre, centre},
      {"right and down 25", 2, 25, kCircle2, Disc2()},
      {"left and up 25", -2, -25, kCircle2, Disc2()},
      {"right and up 25", 2, -25, kCircle2, Disc2()},
      {"left and down 25", -2, 25, kCircle2, Disc2()},
  };
}

}  // namespace

TEST_F(ToolTest, EllipsesFromTheDrag) {
  UseColour(5);
  for (const bool filled : {false, true}) {
    for (const Drag& d : Drags()) {
      SCOPED_TRACE(testing::Message() << (filled ? "filled, " : "outline, ") << d.what);
      SetPicture([](int, int) { return 15; });
      RunTool(filled ? tools::FilledEllipseTool : tools::EllipseTool,
              DragScript({kCx, kCy}, {kCx + d.dx, kCy + d.dy}));
      EXPECT_EQ(NotColour(PageData(5)), Coloured(filled ? d.filled : d.outline, 5));
    }
  }
}

TEST_F(ToolTest, TheFilledEllipseRubberBandIsAnOutline) {
  UseColour(5);
  RunTool(tools::FilledEllipseTool,
          {Held(kCx, kCy), Held(kCx + 2, kCy + 25), Held(kCx + 2, kCy + 25), Up(kCx + 2, kCy + 25),
           Right(kCx + 2, kCy + 25)});
  PixelColours band = Coloured(kCircle2, 5);
  for (const auto& [p, c] : NotColour(shown[2])) band.erase(p);
  EXPECT_TRUE(band.empty());                       // all of the outline is seen...
  EXPECT_EQ(PixelOf(shown[2], kCx, kCy + 1), 15);  // ...but not filled
  EXPECT_EQ(NotColour(PageData(5)), Coloured(Disc2(), 5));
}

TEST_F(ToolTest, TheWhitePassClearsTheInsideFirst) {
  struct Case {
    const char* what;
    int colour;
    bool marked;  // the current colour under the centre and white beside it
  } cases[] = {{"colour 4 over its own colour and white", 4, true}, {"white", 15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseColour(c.colour);
    // Neither the current colour nor white inside stops the fill in the current colour.
    SetPicture([&](int x, int y) {
      if (c.marked && x == kCx && y == kCy) return c.colour;
      if (c.marked && x == kCx + 1 && y == kCy) return 15;
      return 2;
    });
    RunTool(tools::FilledEllipseTool, DragScript({kCx, kCy}, {kCx + 2, kCy + 25}));
    EXPECT_EQ(NotColour(PageData(5), 2), Coloured(Disc2(), c.colour));
  }
}

TEST_F(ToolTest, AnEllipseOverThePageEdgeKeepsItsVisibleArcs) {
  UseColour(5);
  RunTool(tools::EllipseTool, DragScript({2, kCy}, {7, kCy}));
  EXPECT_EQ(NotColour(PageData(5)), Coloured(Row(kCy, 0, 7), 5));
}
