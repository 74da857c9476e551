// Lines and circles over random pages, in every colour, against a walk written for clarity: a
// pixel at a time, each bit of each plane set on its own.
#include <random>
#include <utility>
#include <vector>

#include "display_fixture.h"

using namespace display;

namespace {

void FillWithNoise(Page& page, std::mt19937& random) {
  for (auto& plane : page.plane)
    for (auto& byte : plane) byte = static_cast<uint8_t>(random());
}

void SetColour(Page& page, int x, int y, int colour) {
  if (!OnPage(x, y)) return;
  const int byte = y * kRowBytes + x / 8;
  for (int k = 0; k < kPlaneCount; ++k) {
    uint8_t& b = page.plane[k][byte];
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    if ((colour >> k) & 1) {
      b |= bit;
    } else {
      b &= static_cast<uint8_t>(~bit);
    }
  }
}

// A line with both ends on the page, from its left end (the first point when upright), the
// minor axis stepping once the true line is a quarter pixel past; `step` runs the style on.
void WalkLine(Page& page, Point a, Point b, int colour, uint16_t style, int& step) {
  int xs = a.x, ys = a.y, xe = b.x, ye = b.y;
  if (xe < xs) {
    std::swap(xs, xe);
    std::swap(ys, ye);
  }
  const int dx = xe - xs, ady = std::abs(ye - ys), sy = ye >= ys ? 1 : -1;
  const int n = std::max(dx, ady);
  for (int k = 0; k <= n; ++k, ++step) {
    int x, y;
    if (ady < dx) {
      x = xs + k;
      y = ys + sy * ((4 * k * ady + 3 * dx) / (4 * dx));
    } else {
      x = ady == 0 ? xs : xs + (4 * k * dx + 3 * ady) / (4 * ady);
      y = ys + sy * k;
    }
    if (style & (0x8000u >> (step % 16))) SetColour(page, x, y, colour);
  }
}

// The midpoint circle, its eight mirror images clipped point by point.
void WalkCircle(Page& page, Point c, int r, int colour) {
  int x = 0, y = r, d = 1 - r;
  while (true) {
    for (auto [px, py] : {std::pair{x, y}, {y, x}})
      for (int sx : {1, -1})
        for (int sy : {1, -1}) SetColour(page, c.x + sx * px, c.y + sy * py, colour);
    if (x >= y) break;
    if (d >= 0) {
      d += 2 - 2 * y;
      --y;
    }
    d += 2 * x + 3;
    ++x;
  }
}

// Lines of every slope, long and short; a third of them styled.
TEST_F(DisplayTest, LinesOverNoiseMatchThePlainWalk) {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), colour(0, 15);
  for (int trial = 0; trial < 600; ++trial) {
    Page& page = ActivePageData();
    FillWithNoise(page, random);
    Page expected = page;
    const Point a{int16_t(x(random)), int16_t(y(random))};
    Point b{int16_t(x(random)), int16_t(y(random))};
    if (trial % 4 == 1) b = {int16_t(std::min(a.x + int(random() % 24), kWidth - 1)), a.y};
    if (trial % 4 == 2)
      b = {int16_t(std::min(a.x + int(random() % 40), kWidth - 1)),
           int16_t(std::min(a.y + int(random() % 6), kHeight - 1))};
    const uint16_t style = trial % 3 == 0 ? static_cast<uint16_t>(random()) : 0xFFFF;
    const int c = colour(random);
    int step = 0;
    WalkLine(expected, a, b, c, style, step);
    DrawLine(a, b, c, style, LineKind::Line);
    ASSERT_TRUE(page == expected) << "(" << a.x << "," << a.y << ")-(" << b.x << "," << b.y
                                  << ") colour " << c << " style " << style;
  }
}

// The longest lines at every slope: from two corners to every pixel of the far edges, both
// ways round, solid and styled, drawn one over another on one noisy page.
TEST_F(DisplayTest, LongLinesMatchThePlainWalk) {
  std::mt19937 random(31);
  Page& page = ActivePageData();
  FillWithNoise(page, random);
  Page expected = page;
  std::vector<std::pair<Point, Point>> lines;
  for (const int16_t corner : {int16_t{0}, int16_t{kHeight - 1}}) {
    for (int16_t y = 0; y < kHeight; ++y) lines.push_back({{0, corner}, {kWidth - 1, y}});
    for (int16_t x = 0; x < kWidth; ++x)
      lines.push_back({{0, corner}, {x, static_cast<int16_t>(kHeight - 1 - corner)}});
  }
  int c = 0;
  for (const auto& [a, b] : lines)
    for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
      c = (c + 5) % 16;
      const uint16_t style = c % 4 == 0 ? 0xE7F1 : 0xFFFF;
      int step = 0;
      WalkLine(expected, p, q, c, style, step);
      DrawLine(p, q, c, style, LineKind::Line);
      ASSERT_TRUE(page == expected) << "(" << p.x << "," << p.y << ")-(" << q.x << "," << q.y
                                    << ") colour " << c << " style " << style;
    }
}

// Circles on the page and across its edges, in every colour.
TEST_F(DisplayTest, CirclesOverNoiseMatchThePlainWalk) {
  std::mt19937 random(77);
  std::uniform_int_distribution<int> x(-40, kWidth + 40), y(-40, kHeight + 40), r(0, 180);
  for (int trial = 0; trial < 300; ++trial) {
    Page& page = ActivePageData();
    FillWithNoise(page, random);
    Page expected = page;
    const Point centre{int16_t(x(random)), int16_t(y(random))};
    const int radius = r(random), c = trial % 16;
    WalkCircle(expected, centre, radius, c);
    DrawEllipse(centre, static_cast<float>(radius), c, 1.0f);
    ASSERT_TRUE(page == expected) << "centre (" << centre.x << "," << centre.y << ") radius "
                                  << radius << " colour " << c;
  }
}

}  // namespace
