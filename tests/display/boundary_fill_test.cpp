#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "display_fixture.h"

using namespace display;

namespace {

class BoundaryFillTest : public DisplayTest {};

using Colours = std::vector<int>;  // a whole page, row by row

Colours Snapshot() {
  Colours page(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) page[y * kWidth + x] = PixelAt(ActivePageData(), x, y);
  return page;
}

void Restore(const Colours& page) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) PutPixel(ActivePageData(), x, y, page[y * kWidth + x]);
}

// The plain four-connected flood: every pixel reachable from the start through pixels not of
// the border colour becomes the fill colour.
Colours ReferenceFlood(Colours page, int x, int y, int fill, int border) {
  if (!OnPage(x, y) || page[y * kWidth + x] == border) return page;
  std::vector<bool> seen(page.size());
  std::vector<std::pair<int, int>> todo{{x, y}};
  seen[y * kWidth + x] = true;
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    page[py * kWidth + px] = fill;
    const std::pair<int, int> next[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (auto [nx, ny] : next) {
      if (!OnPage(nx, ny) || seen[ny * kWidth + nx] || page[ny * kWidth + nx] == border) continue;
      seen[ny * kWidth + nx] = true;
      todo.push_back({nx, ny});
    }
  }
  return page;
}

// The span rules step by step, pixel by pixel: the order of the queue and which spans are
// live decide the result once pixels of the fill colour lie about.
Colours ReferenceSpanFill(Colours page, int sx, int sy, int fill, int border) {
  auto at = [&](int x, int y) -> int& { return page[y * kWidth + x]; };
  if (!OnPage(sx, sy) || at(sx, sy) == border) return page;
  struct Entry {
    int y, left, right, step;
  };
  std::deque<Entry> queue;
  auto anyToPaint = [&](int y, int a, int b) {
    for (int x = a; x <= b; ++x)
      if (at(x, y) != fill) return true;
    return false;
  };
  auto paint = [&](int y, int a, int b) {
    for (int x = a; x <= b; ++x) at(x, y) = fill;
  };
  auto process = [&](const Entry& e) {
    const int y = e.y + e.step;
    if (y < 0 || y >= kHeight) return;
    for (int x = e.left; x <= e.right; ++x) {
      if (at(x, y) == border) continue;
      int l = x, r = x;
      while (l > 0 && at(l - 1, y) != border) --l;
      while (r < kWidth - 1 && at(r + 1, y) != border) ++r;
      const bool live = anyToPaint(y, l, r);
      const bool leftLive = e.left - l >= 2 && anyToPaint(y, l, e.left - 1);
      if (live) {
        paint(y, l, r);
        queue.push_back({y, l, r, e.step});
        if (leftLive) queue.push_back({y, l, e.left - 1, -e.step});
        if (r - e.right >= 2) queue.push_back({y, e.right + 1, r, -e.step});
      }
      x = r;
    }
  };
  int l = sx, r = sx;
  while (l > 0 && at(l - 1, sy) != border) --l;
  while (r < kWidth - 1 && at(r + 1, sy) != border) ++r;
  paint(sy, l, r);
  queue.push_back({sy, l, r, +1});
  process({sy, l, r, -1});
  while (!queue.empty()) {
    const Entry e = queue.front();
    queue.pop_front();
    process(e);
  }
  return page;
}

// Pixels where two pages differ, for readable failures.
std::string Differences(const Colours& got, const Colours& want) {
  std::string out;
  int count = 0;
  for (int i = 0; i < kWidth * kHeight; ++i)
    if (got[i] != want[i] && ++count <= 8)
      out += " (" + std::to_string(i % kWidth) + "," + std::to_string(i / kWidth) + ") is " +
             std::to_string(got[i]) + " not " + std::to_string(want[i]) + ";";
  return std::to_string(count) + " pixels differ:" + out;
}

// A picture drawn from its top left corner: '#' is colour 8, 'o' colour 15, '.' colour 0.
void DrawPicture(const std::vector<std::string>& rows) {
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
      PutPixel(ActivePageData(), x, y, rows[y][x] == '#' ? 8 : rows[y][x] == 'o' ? 15 : 0);
}

std::vector<std::string> PictureNow(int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const int c = GetPixel(x, y);
      row += c == 8 ? '#' : c == 15 ? 'o' : c == 0 ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// Border colour 8 in every odd column below a full row 0: 160 one-pixel corridors per row,
// the most separate spans a row can hold.
void Comb(int border) {
  for (int x = 1; x < kWidth; x += 2)
    DrawLine({int16_t(x), 1}, {int16_t(x), 199}, border, {}, LineKind::Line);
}

// Rows of five-pixel spans joined by single pixels under their middles, so every span reaches
// two pixels beyond its parent on both sides.
void Ladder(int border) {
  DrawLine({0, 0}, {319, 199}, border, {}, LineKind::FilledBox);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x + 4 < kWidth; x += 6)
      if (y % 2 == 0)
        DrawLine({int16_t(x), int16_t(y)}, {int16_t(x + 4), int16_t(y)}, 0, {}, LineKind::Line);
      else
        SetPixel({int16_t(x + 2), int16_t(y)}, 0);
  DrawLine({0, 0}, {319, 0}, 0, {}, LineKind::Line);
}

// A perfect maze of one-pixel corridors on the even pixels, walls in the border colour.
void Maze(int border, unsigned seed) {
  DrawLine({0, 0}, {319, 199}, border, {}, LineKind::FilledBox);
  std::mt19937 random(seed);
  const int cw = kWidth / 2, ch = kHeight / 2;
  std::vector<bool> visited(cw * ch);
  std::vector<int> path{0};
  visited[0] = true;
  SetPixel({0, 0}, 0);
  while (!path.empty()) {
    const int cell = path.back(), cx = cell % cw, cy = cell / cw;
    std::vector<int> open;
    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int d = 0; d < 4; ++d) {
      const int nx = cx + dx[d], ny = cy + dy[d];
      if (nx >= 0 && nx < cw && ny >= 0 && ny < ch && !visited[ny * cw + nx]) open.push_back(d);
    }
    if (open.empty()) {
      path.pop_back();
      continue;
    }
    const int d = open[random() % open.size()];
    const int nx = cx + dx[d], ny = cy + dy[d];
    visited[ny * cw + nx] = true;
    DrawLine({int16_t(2 * cx), int16_t(2 * cy)}, {int16_t(2 * nx), int16_t(2 * ny)}, 0, {},
             LineKind::Line);
    path.push_back(ny * cw + nx);
  }
}

// Random pixels, boxes, lines and ellipses in random colours, `border` among them.
void Clutter(unsigned seed, int border, double borderDensity, bool withFillColour, int fill) {
  std::mt19937 random(seed);
  auto colour = [&] {
    for (;;) {
      const int c = static_cast<int>(random() % 16);
      if (c != border && (withFillColour || c != fill)) return c;
    }
  };
  std::uniform_real_distribution<double> unit(0, 1);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      PutPixel(ActivePageData(), x, y, unit(random) < borderDensity ? border : colour());
  for (int i = 0; i < 40; ++i) {
    const Point a{int16_t(random() % 360 - 20), int16_t(random() % 240 - 20)};
    const Point b{int16_t(a.x + random() % 60 - 30), int16_t(a.y + random() % 60 - 30)};
    const int c = random() % 3 == 0 ? colour() : border;
    switch (random() % 4) {
      case 0:
        DrawLine(a, b, c, {}, LineKind::Line);
        break;
      case 1:
        DrawLine(a, b, c, {}, LineKind::Box);
        break;
      case 2:
        DrawLine(a, b, colour(), {}, LineKind::FilledBox);
        break;
      default:
        DrawEllipse(a, static_cast<float>(random() % 40), c, 0.4f + (random() % 16) * 0.1f);
    }
  }
}

}  // namespace

// The fill of the system's own kind, fill equal to border, against the plain flood.
TEST_F(BoundaryFillTest, SameColoursGiveThePlainFlood) {
  struct Case {
    std::string name;
    std::function<void()> draw;
    Point start;
    int colour;
  };
  std::vector<Case> cases = {
      {"blank page", [] {}, {160, 100}, 15},
      {"circle with drawings inside it",
       [] {
         DrawEllipse({160, 100}, 60, 11, 1.0f);
         DrawLine({140, 90}, {200, 120}, 3, {}, LineKind::Box);
         DrawLine({150, 80}, {170, 140}, 4, {}, LineKind::Line);
         DrawLine({10, 10}, {30, 30}, 5, {}, LineKind::FilledBox);
       },
       {160, 100},
       11},
      {"ellipse around boxes of its colour",
       [] {
         DrawEllipse({160, 100}, 159, 11, 99.0f / 159.0f);
         for (int i = 0; i < 12; ++i)
           DrawLine({int16_t(60 + 17 * i), int16_t(70 + 5 * i)},
                    {int16_t(66 + 17 * i), int16_t(75 + 5 * i)}, 11, {}, LineKind::Box);
       },
       {20, 100},
       11},
      {"region open to the edges",
       [] {
         DrawLine({100, 0}, {100, 199}, 4, {}, LineKind::Line);
       },
       {10, 10},
       4},
      {"start in a corner",
       [] {
         DrawLine({0, 5}, {5, 0}, 4, {}, LineKind::Line);
       },
       {0, 0},
       4},
      {"start in the far corner",
       [] {
         DrawLine({300, 199}, {319, 180}, 4, {}, LineKind::Line);
       },
       {319, 199},
       4},
      // Border pixels that touch only at a corner keep the fill from passing between them.
      {"page diagonal",
       [] {
         DrawLine({0, 0}, {199, 199}, 4, {}, LineKind::Line);
       },
       {5, 100},
       4},
      {"diamond",
       [] {
         DrawLine({100, 20}, {180, 100}, 2, {}, LineKind::Line);
         DrawLine({180, 100}, {100, 180}, 2, {}, LineKind::Line);
         DrawLine({100, 180}, {20, 100}, 2, {}, LineKind::Line);
         DrawLine({20, 100}, {100, 20}, 2, {}, LineKind::Line);
       },
       {100, 100},
       2},
      {"comb from its bar", [] { Comb(8); }, {200, 0}, 8},
      {"comb from a tooth", [] { Comb(8); }, {0, 150}, 8},
      {"comb from the last tooth", [] { Comb(8); }, {318, 199}, 8},
      {"ladder", [] { Ladder(8); }, {2, 101}, 8},
      {"maze", [] { Maze(8, 1); }, {0, 0}, 8},
      {"maze from its middle", [] { Maze(1, 2); }, {160, 100}, 1},
  };
  for (unsigned seed = 1; seed <= 24; ++seed) {
    const int colour = static_cast<int>(seed % 16);
    const double density = 0.1 + 0.05 * (seed % 10);
    cases.push_back({"clutter " + std::to_string(seed),
                     [=] { Clutter(seed, colour, density, true, colour); },
                     {int16_t(seed * 37 % kWidth), int16_t(seed * 53 % kHeight)},
                     colour});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    c.draw();
    const Colours before = Snapshot();
    BoundaryFill(c.start, c.colour, c.colour);
    EXPECT_EQ(State().graphicsCursor, c.start);
    EXPECT_EQ(State().lastDrawColour, c.colour);
    const Colours after = Snapshot();
    const Colours want = ReferenceFlood(before, c.start.x, c.start.y, c.colour, c.colour);
    ASSERT_TRUE(after == want) << Differences(after, want);
    // With the border left out, the fill colour is the border too.
    Restore(before);
    BoundaryFill(c.start, c.colour);
    ASSERT_TRUE(Snapshot() == want) << "border omitted: " << Differences(Snapshot(), want);
  }
}

// Fill and border differ, but no pixel has the fill colour yet (the hand icon's case): the
// result is still the plain flood.
TEST_F(BoundaryFillTest, DifferentColoursOverNoFillColourGiveThePlainFlood) {
  for (unsigned seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    // Neither colour is 0, the colour the patterns are carved in.
    const int border = 1 + static_cast<int>(seed % 15);
    const int fill = 1 + (border + static_cast<int>(seed % 7)) % 15;
    ClearPage();
    switch (seed % 4) {
      case 0:
        Comb(border);
        break;
      case 1:
        Maze(border, seed);
        break;
      default:
        Clutter(seed, border, 0.1 + 0.05 * (seed % 8), false, fill);
    }
    const Colours before = Snapshot();
    const Point start{int16_t(seed * 41 % kWidth), int16_t(seed * 29 % kHeight)};
    BoundaryFill(start, fill, border);
    const Colours want = ReferenceFlood(before, start.x, start.y, fill, border);
    ASSERT_TRUE(Snapshot() == want) << Differences(Snapshot(), want);
  }
}

// Spans found already of the fill colour stop the fill, and so does the part of a span left
// of its parent that held nothing to paint; a right part of a painted span is searched behind.
TEST_F(BoundaryFillTest, SpansAlreadyOfTheFillColour) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    Point start;
    std::vector<std::string> after;
  } cases[] = {
      {"white row stops the fill",
       {"###########", "#.........#", "#.........#", "#.........#", "#.........#", "#ooooooooo#",
        "#.........#", "#.........#", "#.........#", "#.........#", "###########"},
       {5, 2},
       {"###########", "#ooooooooo#", "#ooooooooo#", "#ooooooooo#", "#ooooooooo#", "#ooooooooo#",
        "#.........#", "#.........#", "#.........#", "#.........#", "###########"}},
      {"white span reaching right is not continued",
       {"#############", "#...........#", "#ooooooooooo#", "#....#......#", "#....#......#",
        "#############"},
       {2, 4},
       {"#############", "#...........#", "#ooooooooooo#", "#oooo#......#", "#oooo#......#",
        "#############"}},
      {"white part left of the parent is not searched behind",
       {"#############", "#...........#", "#oooooo.....#", "#.....#.....#", "#.....#.....#",
        "#############"},
       {9, 4},
       {"#############", "#ooooooooooo#", "#ooooooooooo#", "#.....#ooooo#", "#.....#ooooo#",
        "#############"}},
      {"white part right of the parent is searched behind",
       {"#############", "#...........#", "#.....oooooo#", "#.....#.....#", "#.....#.....#",
        "#############"},
       {3, 4},
       {"#############", "#ooooooooooo#", "#ooooooooooo#", "#ooooo#ooooo#", "#ooooo#ooooo#",
        "#############"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    const int width = static_cast<int>(c.before[0].size());
    const int height = static_cast<int>(c.before.size());
    DrawPicture(c.before);
    BoundaryFill(c.start, 15, 8);
    EXPECT_EQ(PictureNow(width, height), c.after);
    EXPECT_EQ(State().lastDrawColour, 15);
    for (auto [x, y] : PixelsNot(0)) ASSERT_TRUE(x < width && y < height) << x << "," << y;
  }
}

// With pixels of the fill colour about, the order of the spans and their liveness decide
// which pixels change.
TEST_F(BoundaryFillTest, DifferentColoursFollowTheSpanRules) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    const int border = 8, fill = 15;
    ClearPage();
    switch (seed % 4) {
      case 0:
        Comb(border);
        break;
      case 1:
        Ladder(border);
        break;
      case 2:
        Maze(border, seed);
        break;
      default:
        Clutter(seed, border, 0.05 * (seed % 8), true, fill);
    }
    std::mt19937 random(seed);
    const int sprinkled = static_cast<int>(random() % 20000);
    for (int i = 0; i < sprinkled; ++i) {
      const int x = random() % kWidth, y = random() % kHeight;
      if (GetPixel(x, y) != border) PutPixel(ActivePageData(), x, y, fill);
    }
    const Colours before = Snapshot();
    const Point start{int16_t(seed * 41 % kWidth), int16_t(seed * 29 % kHeight)};
    BoundaryFill(start, fill, border);
    const Colours want = ReferenceSpanFill(before, start.x, start.y, fill, border);
    ASSERT_TRUE(Snapshot() == want) << Differences(Snapshot(), want);
  }
}

TEST_F(BoundaryFillTest, NothingToFill) {
  struct Case {
    const char* name;
    Point start;
  } cases[] = {
      {"start on the border", {50, 60}}, {"left of the page", {-1, 60}},
      {"right of the page", {320, 60}},  {"above the page", {50, -1}},
      {"below the page", {50, 200}},     {"far off", {-32768, 32767}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    Clutter(3, 6, 0.2, true, 6);
    DrawLine({50, 60}, {50, 60}, 6, {}, LineKind::Line);
    const Colours before = Snapshot();
    BoundaryFill(c.start, 6, 6);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(State().graphicsCursor, c.start);
    // A border colour given apart from the fill colour stops the fill just the same.
    BoundaryFill(c.start, 2, 6);
    EXPECT_TRUE(Snapshot() == before);
  }
}

TEST_F(BoundaryFillTest, Colours) {
  // Colours are taken modulo 256, 16-255 counting as 15; omitted means the foreground colour.
  DrawEllipse({100, 100}, 10, 15, 1.0f);
  BoundaryFill({100, 100}, 271);  // 271 mod 256 = 15
  EXPECT_EQ(GetPixel(100, 100), 15);
  EXPECT_EQ(GetPixel(100, 80), 0);
  ClearPage();
  State().foregroundColour = 5;
  DrawEllipse({100, 100}, 10, 5, 1.0f);
  BoundaryFill({100, 100});
  EXPECT_EQ(GetPixel(100, 100), 5);
  EXPECT_EQ(GetPixel(100, 80), 0);
  EXPECT_EQ(State().lastDrawColour, 5);
  ExpectFailure(core::kIllegalFunctionCall, [] { BoundaryFill({10, 10}, -2); });
  ExpectFailure(core::kIllegalFunctionCall, [] { BoundaryFill({10, 10}, 3, -5); });
  EXPECT_EQ(GetPixel(10, 10), 0);
}
