#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "display_fixture.h"

using namespace display;

namespace {

class EllipseTest : public DisplayTest {};

// A small picture centred on (0, 0): '#' marks a set pixel; rows and columns are odd in number.
PixelSet Picture(const std::vector<std::string>& rows) {
  PixelSet set;
  const int h = static_cast<int>(rows.size());
  for (int r = 0; r < h; ++r) {
    // Each row is centred by its own length, so a row of the wrong width would shift instead of
    // failing. In a 5-wide row, column 0 becomes x = 0 - 5 / 2 = -2 and column 4 becomes 2; an
    // even width would have no middle column.
    const int w = static_cast<int>(rows[r].size());
    for (int c = 0; c < w; ++c)
      if (rows[r][c] == '#') set.insert({c - w / 2, r - h / 2});
  }
  return set;
}

PixelSet Shifted(const PixelSet& set, int dx, int dy) {
  PixelSet out;
  for (auto [x, y] : set) out.insert({x + dx, y + dy});
  return out;
}

// Without the clear, pixels of an earlier ellipse would be counted with this one. Anything not 0
// is collected, so the result covers the whole page and not just the area around the centre.
PixelSet Drawn(Point centre, float radius, std::optional<float> aspect) {
  ClearPage();
  DrawEllipse(centre, radius, 15, aspect);
  return PixelsNot(0);
}

// The shape an ellipse collapses to when its height is scaled to nothing. Radius 0 gives the
// single pixel (0, 0), the same as kCircle[0].
PixelSet HorizontalLine(int r) {
  PixelSet s;
  for (int x = -r; x <= r; ++x) s.insert({x, 0});
  return s;
}

PixelSet VerticalLine(int r) {
  PixelSet s;
  for (int y = -r; y <= r; ++y) s.insert({0, y});
  return s;
}

const PixelSet kCircle[] = {
    Picture({"#"}),
    Picture({".#.", "#.#", ".#."}),
    Picture({".###.", "#...#", "#...#", "#...#", ".###."}),
    Picture({"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}),
    Picture({"...###...", ".##...##.", ".#.....#.", "#.......#", "#.......#", "#.......#",
             ".#.....#.", ".##...##.", "...###..."}),
};

// The mode's default squashes the vertical offsets to 213/256 of themselves.
const PixelSet kDefaultAspect[] = {
    kCircle[0],
    kCircle[1],
    kCircle[2],
    Picture({".#####.", "#.....#", "#.....#", "#.....#", ".#####."}),
    Picture({"...###...", ".##...##.", "#.......#", "#.......#", "#.......#", ".##...##.",
             "...###..."}),
};

// Aspect 2: the horizontal offsets are halved, halves rounding up.
const PixelSet kAspectTwo[] = {
    kCircle[0],
    kCircle[1],
    Picture({"###", "#.#", "#.#", "#.#", "###"}),
    Picture({".###.", ".#.#.", "#...#", "#...#", "#...#", ".#.#.", ".###."}),
    Picture({".###.", "##.##", "#...#", "#...#", "#...#", "#...#", "#...#", "##.##", ".###."}),
};

}  // namespace

TEST_F(EllipseTest, SmallEllipsePixelSets) {
  struct Aspect {
    const char* name;
    std::optional<float> value;
  };
  const Aspect aspects[] = {{"omitted", std::nullopt}, {"1", 1.0f}, {"2", 2.0f},
                            {"24/25", 24.0f / 25.0f},  {"0", 0.0f}, {"1e6", 1e6f}};
  for (int r = 0; r <= 4; ++r) {
    // Offsets up to 4 scaled by 62915/65536 round back to themselves: still a circle.
    const PixelSet expected[] = {kDefaultAspect[r], kCircle[r],        kAspectTwo[r],
                                 kCircle[r],        HorizontalLine(r), VerticalLine(r)};
    for (size_t a = 0; a < std::size(aspects); ++a) {
      EXPECT_EQ(Drawn({100, 50}, static_cast<float>(r), aspects[a].value),
                Shifted(expected[a], 100, 50))
          << "radius " << r << " aspect " << aspects[a].name;
      EXPECT_EQ(State().graphicsCursor, (Point{100, 50}));
    }
  }
}

// The half-axes of larger ellipses show the scale factor and its rounding.
TEST_F(EllipseTest, HalfAxes) {
  struct Case {
    float radius;
    std::optional<float> aspect;
    int halfWidth, halfHeight;
  } cases[] = {
      {13, 24.0f / 25.0f, 13, 12},  // 62915 * 13 / 65536 = 12.48, halves up: 12
      {12, 24.0f / 25.0f, 12, 12}, {30, std::nullopt, 30, 25},  // 213 * 30 / 256 = 24.96
      {50, 0.5f, 50, 25},          {50, 4.0f, 13, 50},          // 50 / 4 = 12.5 rounds up
      {40, 1.0f, 40, 40},          {2.5f, 1.0f, 2, 2},          // the radius rounds half to even
      {3.5f, 1.0f, 4, 4},
  };
  for (const auto& c : cases) {
    const PixelSet pixels = Drawn({160, 100}, c.radius, c.aspect);
    int halfWidth = 0, halfHeight = 0;
    for (auto [x, y] : pixels) {
      halfWidth = std::max(halfWidth, std::abs(x - 160));
      halfHeight = std::max(halfHeight, std::abs(y - 100));
    }
    EXPECT_EQ(halfWidth, c.halfWidth) << "radius " << c.radius;
    EXPECT_EQ(halfHeight, c.halfHeight) << "radius " << c.radius;
    // The outline is symmetric about both axes.
    for (auto [x, y] : pixels) EXPECT_TRUE(pixels.count({320 - x, 200 - y})) << x << "," << y;
  }
}

// An ellipse that sticks out of the page keeps its visible arcs where they would be.
TEST_F(EllipseTest, ClipsPointByPoint) {
  // The reference must lie wholly on the page, or its own clipping would hide errors. Radius 60 at
  // aspect 0.8 is 48 high, so it spans x 100 to 220 and y 52 to 148. For the centre (160, -50) the
  // lowest row is -50 + 48 = -2, so there the expected set is empty.
  const PixelSet whole = Drawn({160, 100}, 60, 0.8f);
  const Point centres[] = {{-5, 100}, {300, 190}, {160, -50}, {20, 220}};
  for (Point centre : centres) {
    PixelSet expected;
    for (auto [x, y] : Shifted(whole, centre.x - 160, centre.y - 100))
      if (OnPage(x, y)) expected.insert({x, y});
    EXPECT_EQ(Drawn(centre, 60, 0.8f), expected) << centre.x << "," << centre.y;
    EXPECT_EQ(State().graphicsCursor, centre);
  }
  // Nothing of this ellipse reaches the page, yet the cursor must still move to its centre.
  EXPECT_EQ(Drawn({-100, -100}, 20, std::nullopt), PixelSet{});
  EXPECT_EQ(State().graphicsCursor, (Point{-100, -100}));
  // A huge circle whose top arc crosses the page: only the page is ever written.
  const PixelSet arc = Drawn({160, 30100}, 30000, 1.0f);
  // The top of the circle is at y = 30100 - 30000 = 100, so no pixel may appear above that row.
  EXPECT_TRUE(arc.count({160, 100}));
  for (auto [x, y] : arc) EXPECT_GE(y, 100);
}

TEST_F(EllipseTest, DrawsOnlyTheOutlineInItsColour) {
  // Over a background of 6, a filled interior or a pixel cleared to 0 would show up in
  // PixelsNot(6); on an empty page the latter would go unnoticed.
  DrawLine({0, 0}, {319, 199}, 6, {}, LineKind::FilledBox);
  DrawEllipse({50, 50}, 4, 17, 1.0f);  // 17 draws as 15
  EXPECT_EQ(PixelsNot(6), Shifted(kCircle[4], 50, 50));
  EXPECT_EQ(GetPixel(50, 46), 15);
  EXPECT_EQ(State().lastDrawColour, 15);
  State().foregroundColour = 3;
  // The same outline is drawn again without a colour, so its pixels must change from 15 to the
  // foreground colour 3. The pixel read is the top one, at y = 50 - 4.
  DrawEllipse({50, 50}, 4, kNoColour, 1.0f);
  EXPECT_EQ(GetPixel(50, 46), 3);
  EXPECT_EQ(State().lastDrawColour, 3);
}

TEST_F(EllipseTest, InvalidArgumentsDrawNothing) {
  // Negative zero needs its own case because -0.0f < 0 is false, so a plain comparison would
  // accept it.
  struct Case {
    const char* name;
    float radius;
    int colour;
    std::optional<float> aspect;
    int code;
  } cases[] = {
      {"negative radius", -1.0f, 4, 1.0f, core::kIllegalFunctionCall},
      {"negative zero radius", -0.0f, 4, std::nullopt, core::kIllegalFunctionCall},
      {"radius above 32767", 32768.0f, 4, 1.0f, core::kOverflow},
      {"colour below -1", 5.0f, -2, 1.0f, core::kIllegalFunctionCall},
      {"negative aspect", 5.0f, 4, -1.0f, core::kIllegalFunctionCall},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    // The marker 9 differs from the colours passed in, so a call that stored its colour before
    // checking its arguments would be caught.
    State().lastDrawColour = 9;
    ExpectFailure(c.code, [&] { DrawEllipse({100, 100}, c.radius, c.colour, c.aspect); });
    EXPECT_EQ(PixelsNot(0), PixelSet{});
    EXPECT_EQ(State().lastDrawColour, 9);
  }
  // Just below the overflow a radius is accepted.
  EXPECT_NO_THROW(DrawEllipse({100, 100}, 32767.0f, 4, 1.0f));
}
