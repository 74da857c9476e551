/*
 * Checks DrawLine in its three kinds, and single pixels, by comparing the coordinates found on the
 * page with expected sets. Drawn clears the page, draws in colour 15 and collects what is no
 * longer 0, so its result holds one shape only. Hand-written sets come first, then a closed
 * formula for the slope rule, then boxes, style masks, clipping and extreme coordinates. Many
 * tests also read the graphics cursor, which ends on the second point as passed, even when that
 * point is off the page.
 */
#include "display_fixture.h"

using namespace display;

namespace {

// Wipes whatever was on the page, so anything a test wants to keep must be drawn after this call.
PixelSet Drawn(Point a, Point b, LineKind kind, std::optional<uint16_t> style = {}) {
  ClearPage();
  DrawLine(a, b, 15, style, kind);
  return PixelsNot(0);
}

}  // namespace

// In the clipped case the end (330, 60) moves 11 columns left to x = 319. The change in y is -11 *
// 10 / 20 = -5.5, rounded to -6, which gives y = 54.
TEST_F(DisplayTest, LinePixelSets) {
  struct Case {
    Point a, b;
    PixelSet pixels;
  } cases[] = {
      {{0, 0}, {4, 1}, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {{4, 1}, {0, 0}, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {{0, 0}, {1, 4}, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {{0, 0}, {8, 3}, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 3}}},
      {{7, 7}, {7, 7}, {{7, 7}}},
      {{3, 5}, {3, 2}, Column(3, 2, 5)},
      {{0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
      // Clipping moves the outside end onto the edge, halves rounded away from zero.
      {{310, 50}, {330, 60}, Drawn({319, 54}, {310, 50}, LineKind::Line)},
      {{-5, 10}, {-1, 20}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Drawn(c.a, c.b, LineKind::Line), c.pixels)
        << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << "," << c.b.y << ")";
    // The cursor takes the unclipped end, for example (330, 60).
    EXPECT_EQ(State().graphicsCursor, c.b);
  }
}

// The closed form of the quarter-pixel rule, checked against the drawn pixels.
TEST_F(DisplayTest, LinesFollowTheQuarterPixelRule) {
  for (int dx = 0; dx <= 12; ++dx)
    for (int dy = -12; dy <= 12; ++dy) {
      const Point a{100, 100}, b{int16_t(100 + dx), int16_t(100 + dy)};
      const int ady = std::abs(dy), sy = dy >= 0 ? 1 : -1;
      PixelSet expected;
      if (dx == 0) {
        expected = Column(100, std::min(100, 100 + dy), std::max(100, 100 + dy));
      } else if (ady < dx) {
        // The minor offset steps up once the exact one reaches a quarter past a whole number. For
        // (8, 3), k = 1 gives (12 + 24) / 32 = 1, k = 3 gives 60 / 32 = 1 and k = 4 gives 72 / 32
        // = 2. The sign is applied after the division, so rising and falling lines mirror each
        // other.
        for (int k = 0; k <= dx; ++k)
          expected.insert({100 + k, 100 + sy * ((4 * k * ady + 3 * dx) / (4 * dx))});
      } else {
        // Steep lines swap the axes. Exact diagonals come here too, where the formula reduces to
        // k.
        for (int k = 0; k <= ady; ++k)
          expected.insert({100 + (4 * k * dx + 3 * ady) / (4 * ady), 100 + sy * k});
      }
      ASSERT_EQ(Drawn(a, b, LineKind::Line), expected) << dx << "," << dy;
      ASSERT_EQ(Drawn(b, a, LineKind::Line), expected) << "reversed " << dx << "," << dy;
    }
}

TEST_F(DisplayTest, BoxesAndTheirStyleMask) {
  // The mask runs on from side to side, top bit first: the second point's row, the first point's
  // row, then the second and first points' columns. Row 4 uses bits 0 to 9 and paints x 0 to 7;
  // row 0 uses 10 to 19 and paints x 6 to 9; column 9 uses 20 to 24 and paints y 0 to 3; column 0
  // falls wholly on cleared bits.
  EXPECT_EQ(Drawn({0, 0}, {9, 4}, LineKind::Box, 0xFF00),
            Union({Row(4, 0, 7), Row(0, 6, 9), Column(9, 0, 3)}));
  // Rows still run left to right, but columns run from the first point's y to the second's. Column
  // 0 paints y 4 to 1, and its y = 0 comes from the row.
  EXPECT_EQ(Drawn({9, 4}, {0, 0}, LineKind::Box, 0xFF00),
            Union({Row(0, 0, 7), Row(4, 6, 9), Column(0, 0, 4)}));
  EXPECT_EQ(State().graphicsCursor, (Point{0, 0}));
  EXPECT_EQ(Drawn({2, 3}, {6, 8}, LineKind::Box),
            Union({Row(3, 2, 6), Row(8, 2, 6), Column(2, 3, 8), Column(6, 3, 8)}));
  EXPECT_EQ(Drawn({5, 5}, {5, 5}, LineKind::Box), PixelSet({{5, 5}}));
  // A cleared bit never paints, and the style lasts one call.
  EXPECT_EQ(Drawn({0, 0}, {40, 0}, LineKind::Line, 0x0000), PixelSet{});
  DrawLine({0, 1}, {3, 1}, 15, {}, LineKind::Line);
  EXPECT_EQ(PixelsNot(0), Row(1, 0, 3));
}

TEST_F(DisplayTest, FilledBoxesClampToThePage) {
  ClearPage();
  DrawLine({0, 0}, {320, 200}, 15, {}, LineKind::FilledBox);
  EXPECT_TRUE(PixelsNot(15).empty());
  EXPECT_EQ(State().graphicsCursor, (Point{320, 200}));
  EXPECT_EQ(Drawn({12, 7}, {3, 9}, LineKind::FilledBox),
            Union({Row(7, 3, 12), Row(8, 3, 12), Row(9, 3, 12)}));
  // A box wholly off the page must vanish; clamping both its x values to 0 would paint column 0.
  EXPECT_EQ(Drawn({-20, -20}, {-1, 50}, LineKind::FilledBox), PixelSet{});
  EXPECT_EQ(Drawn({315, 198}, {400, 400}, LineKind::FilledBox),
            Union({Row(198, 315, 319), Row(199, 315, 319)}));
}

// Filled runs keep the pixels beside them, in every plane, whatever the alignment.
TEST_F(DisplayTest, RunsKeepTheirNeighbours) {
  for (int x0 = 0; x0 < 20; ++x0)
    for (int x1 = x0; x1 < 30; ++x1) {
      // Colours 9 and 6 have no bit in common, so a stray write in any plane changes a neighbour's
      // colour.
      DrawLine({0, 0}, {319, 0}, 9, {}, LineKind::Line);
      DrawLine({int16_t(x0), 0}, {int16_t(x1), 0}, 6, {}, LineKind::FilledBox);
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(GetPixel(x, 0), x >= x0 && x <= x1 ? 6 : 9) << x0 << "-" << x1 << " at " << x;
    }
}

TEST_F(DisplayTest, PointsOffThePage) {
  SetPixel({-3, 5}, 4);
  EXPECT_TRUE(PixelsNot(0).empty());
  EXPECT_EQ(State().graphicsCursor, (Point{-3, 5}));
  // Off the page the result is -1, which cannot be mistaken for colour 0.
  EXPECT_EQ(GetPixel(320, 0), -1);
  EXPECT_EQ(GetPixel(0, -1), -1);
  EXPECT_EQ(GetPixel(319, 199), 0);
  SetPixel({4, 4});
  EXPECT_EQ(GetPixel(4, 4), 15);
}

TEST_F(DisplayTest, RealPoints) {
  // Halves go to the even neighbour: 10.5 becomes 10, 3.5 becomes 4 and -2.5 becomes -2.
  EXPECT_EQ(RealPoint(10.5, 3.5), (Point{10, 4}));
  EXPECT_EQ(RealPoint(-2.5, 0.49), (Point{-2, 0}));
  ExpectFailure(core::kOverflow, [] { RealPoint(40000.0, 0); });
}

// Far-off ends must clip without overflow and never write off the page.
TEST_F(DisplayTest, ExtremeEndsClipSafely) {
  // These are the limits of int16_t, so a span between two ends can reach 65535 and does not fit
  // the coordinate type.
  const int16_t big = 32767, small = -32768;
  const Point ends[] = {{small, small}, {big, big}, {small, big},
                        {big, small},   {160, 100}, {0, small}};
  for (Point a : ends)
    for (Point b : ends) {
      DrawLine(a, b, 3, {}, LineKind::Line);
      DrawLine(a, b, 3, 0xA5A5, LineKind::Box);
      DrawLine(a, b, 3, {}, LineKind::FilledBox);
    }
  // The sanitizer build checks that no write left the page; the long diagonal still lands
  // exactly on the page's own diagonal.
  PixelSet diagonal;
  // The line y = x leaves the page at the bottom before the right edge, so the height bounds the
  // loop.
  for (int i = 0; i < kHeight; ++i) diagonal.insert({i, i});
  EXPECT_EQ(Drawn({small, small}, {big, big}, LineKind::Line), diagonal);
}
