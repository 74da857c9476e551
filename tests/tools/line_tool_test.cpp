// The line tool: a square of PenSize + 1 parallel lines, the rubber band while the pointer
// rests, and the line committed to where the button was let go.
#include <optional>
#include <random>
#include <vector>

#include "tool_fixture.h"

namespace {

using display::Point;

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

// The thick line drawn plainly: every line of the square on its own, each clipped by DrawLine.
void LinesOfTheSquare(Point start, Point end) {
  const int size = shell::State().penSize;
  const int h = size / 2;
  auto moved = [](Point p, int dx, int dy) {
    return Point{static_cast<int16_t>(p.x + dx), static_cast<int16_t>(p.y + dy)};
  };
  for (int i = 0; i <= size; ++i)
    for (int j = 0; j <= size; ++j)
      display::DrawLine(moved(start, i - h, j - h), moved(end, i - h, j - h),
                        shell::State().currentColour, std::nullopt, display::LineKind::Line);
}

struct DrawnState {
  std::array<display::Page, display::kPageCount> pages;
  Point cursor;
  int colour;
};

DrawnState Drawn() {
  const display::DisplayState& s = display::State();
  return {s.pages, s.graphicsCursor, s.lastDrawColour};
}

}  // namespace

TEST_F(ToolTest, AClickDrawsTheSquareOfThePen) {
  UseColour(4);
  struct Case {
    int penSize, x, y;
    int x0, y0, x1, y1;  // the square
  } cases[] = {
      {0, 100, 100, 100, 100, 100, 100},
      {1, 100, 100, 100, 100, 101, 101},
      {2, 100, 100, 99, 99, 101, 101},
      {3, 100, 100, 99, 99, 102, 102},
      {4, 100, 100, 98, 98, 102, 102},
      {5, 100, 100, 98, 98, 103, 103},
      {5, 0, 0, 0, 0, 3, 3},
      {5, 319, 199, 317, 197, 319, 199},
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
  for (const auto& [dx, dy] :
       {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}}) {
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

// Each pair of ends at each PenSize, over pages of noise (spare plane bytes too) in a colour
// that changes from case to case: ThickLine must leave exactly what the plain lines leave,
// on every page, with the same cursor and drawing colour after it. Lines well inside the page
// and lines up to, just over and across every edge are among them.
TEST_F(ToolTest, ThickLinesAreThePlainLinesOfTheSquare) {
  std::mt19937 random(7);
  for (display::Page& page : display::State().pages)
    for (auto& plane : page.plane)
      for (uint8_t& byte : plane) byte = static_cast<uint8_t>(random());
  display::State().graphicsCursor = {-1, -1};
  const DrawnState noise = Drawn();
  auto restore = [&] {
    display::State().pages = noise.pages;
    display::State().graphicsCursor = noise.cursor;
    display::State().lastDrawColour = noise.colour;
  };

  std::vector<std::pair<Point, Point>> ends = {
      {{100, 100}, {100, 100}}, {{10, 10}, {300, 190}},      {{300, 10}, {10, 190}},
      {{5, 100}, {314, 101}},   {{2, 50}, {317, 50}},        {{160, 2}, {160, 197}},
      {{100, 3}, {130, 196}},   {{3, 100}, {316, 130}},      {{40, 40}, {140, 140}},
      {{140, 40}, {40, 140}},   {{250, 20}, {251, 180}},     {{20, 20}, {299, 21}},
      {{-20, 50}, {50, 60}},    {{300, 50}, {340, 80}},      {{50, -30}, {60, 40}},
      {{100, 180}, {120, 230}}, {{-5, -5}, {5, 5}},          {{315, 195}, {325, 205}},
      {{-50, -50}, {-10, -20}}, {{-40, 100}, {360, 120}},    {{160, -40}, {170, 240}},
      {{330, 210}, {-10, -10}}, {{-30000, 5}, {30000, 100}}, {{32767, 10}, {-32768, 100}},
  };
  // Short lines every way.
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy)
      ends.push_back({{150, 90}, {static_cast<int16_t>(150 + dx), static_cast<int16_t>(90 + dy)}});
  // Along each edge, at the pen's reach from it, one pixel nearer, and on it.
  for (int d = 0; d <= 3; ++d) {
    const auto near = static_cast<int16_t>(d), farX = static_cast<int16_t>(319 - d),
               farY = static_cast<int16_t>(199 - d);
    ends.push_back({{near, 30}, {near, 170}});
    ends.push_back({{farX, 30}, {farX, 170}});
    ends.push_back({{30, near}, {290, near}});
    ends.push_back({{30, farY}, {290, farY}});
    ends.push_back({{near, near}, {farX, farY}});
    ends.push_back({{farX, near}, {near, farY}});
    ends.push_back({{near, 100}, {200, farY}});
  }
  std::uniform_int_distribution<int> anyX(-8, 327), anyY(-8, 207);
  std::uniform_int_distribution<int> onX(0, 319), onY(0, 199);
  for (int k = 0; k < 150; ++k) {
    ends.push_back({{static_cast<int16_t>(anyX(random)), static_cast<int16_t>(anyY(random))},
                    {static_cast<int16_t>(anyX(random)), static_cast<int16_t>(anyY(random))}});
    ends.push_back({{static_cast<int16_t>(onX(random)), static_cast<int16_t>(onY(random))},
                    {static_cast<int16_t>(onX(random)), static_cast<int16_t>(onY(random))}});
  }

  int inside = 0;  // lines whose whole square stays on the page
  for (int size = 0; size <= 5; ++size) {
    shell::State().penSize = static_cast<int16_t>(size);
    const int h = size / 2;
    for (size_t k = 0; k < ends.size(); ++k) {
      const auto [start, end] = ends[k];
      shell::State().currentColour = static_cast<int16_t>((k + size) % 16);
      SCOPED_TRACE(testing::Message() << "PenSize " << size << " from " << start.x << "," << start.y
                                      << " to " << end.x << "," << end.y);
      inside += std::min(start.x, end.x) - h >= 0 && std::max(start.x, end.x) + size - h <= 319 &&
                std::min(start.y, end.y) - h >= 0 && std::max(start.y, end.y) + size - h <= 199;
      LinesOfTheSquare(start, end);
      const DrawnState expected = Drawn();
      restore();
      tools::ThickLine(start, end);
      const DrawnState drawn = Drawn();
      for (int page = 0; page < display::kPageCount; ++page)
        EXPECT_TRUE(drawn.pages[page] == expected.pages[page]) << "page " << page;
      EXPECT_EQ(drawn.cursor, expected.cursor);
      EXPECT_EQ(drawn.colour, expected.colour);
      restore();
      if (HasFailure()) return;
    }
  }
  // Both ways of drawing were compared, many times each.
  EXPECT_GT(inside, 300);
  EXPECT_GT(static_cast<int>(6 * ends.size()) - inside, 300);
}
