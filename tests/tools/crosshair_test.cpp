// The crosshair drawn row by row where it fits on the page is the crosshair of its six plain
// strokes, and where it does not it is still those strokes, clipped.
#include <optional>
#include <random>

#include "display_fixture.h"
#include "tools/tools.h"

namespace {

using display::LineKind;
using display::Point;

void Stroke(Point at, LineKind kind, int x0, int y0, int x1, int y1, int colour) {
  display::DrawLine({static_cast<int16_t>(at.x + x0), static_cast<int16_t>(at.y + y0)},
                    {static_cast<int16_t>(at.x + x1), static_cast<int16_t>(at.y + y1)}, colour,
                    std::nullopt, kind);
}

// Black outlines of the plus, then its magenta arms.
void PlainCrosshair(Point at) {
  Stroke(at, LineKind::Box, -6, -1, 6, 1, 0);
  Stroke(at, LineKind::Box, -1, -6, 1, 6, 0);
  Stroke(at, LineKind::Line, -2, 0, -5, 0, 13);
  Stroke(at, LineKind::Line, 2, 0, 5, 0, 13);
  Stroke(at, LineKind::Line, 0, -2, 0, -5, 13);
  Stroke(at, LineKind::Line, 0, 2, 0, 5, 13);
}

}  // namespace

// Every pointer position near the page's edges and corners (both ways of drawing) and some in
// the middle, over a page of noise that includes the spare plane bytes.
TEST_F(DisplayTest, TheCrosshairIsItsSixStrokes) {
  std::mt19937 random(11);
  for (display::Page& page : display::State().pages)
    for (auto& plane : page.plane)
      for (uint8_t& byte : plane) byte = static_cast<uint8_t>(random());
  display::ChooseScreenPages(3, 0);  // drawn on the active page only
  const auto noise = display::State().pages;

  std::vector<int> xs, ys;
  for (int d = -8; d <= 8; ++d) {
    xs.insert(xs.end(), {d, 319 + d});
    ys.insert(ys.end(), {d, 199 + d});
  }
  xs.insert(xs.end(), {100, 101, 102, 103, 104, 105, 106, 107, 250});
  ys.insert(ys.end(), {50, 51, 120});
  for (int x : xs)
    for (int y : ys) {
      SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
      const Point at{static_cast<int16_t>(x), static_cast<int16_t>(y)};
      PlainCrosshair(at);
      const auto expected = display::State().pages;
      const Point cursor = display::State().graphicsCursor;
      display::State().pages = noise;
      display::State().graphicsCursor = {0, 0};
      display::State().lastDrawColour = 1;
      tools::DrawCrosshair(at);
      EXPECT_TRUE(display::State().pages == expected);
      EXPECT_EQ(display::State().graphicsCursor, cursor);
      EXPECT_EQ(display::State().lastDrawColour, 13);
      display::State().pages = noise;
      if (HasFailure()) return;
    }
}
