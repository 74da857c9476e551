// The fill: the region of one colour under the pointer, connected through its four neighbours,
// filled whole however many seeds it takes; one fill an iteration, the undo page saved only by
// a fill that changes something; the bucket cursor.
#include <random>

#include "display_fixture.h"
#include "tool_fixture.h"
#include "tools/tools.h"

namespace {

// A black diagonal from (100, 0) to (299, 199) on white: the two sides touch only diagonally.
int Diagonal(int x, int y) { return x == y + 100 ? 0 : 15; }

enum class Side { Left, Right };
PixelColours DiagonalFilled(std::initializer_list<Side> sides, int colour) {
  PixelColours map;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) {
      int c = Diagonal(x, y);
      for (Side s : sides)
        if ((s == Side::Left && x < y + 100) || (s == Side::Right && x > y + 100)) c = colour;
      map[{x, y}] = c;
    }
  return map;
}

PixelColours AllOf(const display::Page& page) {
  PixelColours map;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) map[{x, y}] = display::PixelAt(page, x, y);
  return map;
}

std::vector<Step> Click(int x, int y) { return {Held(x, y), Up(x, y), Right(x, y)}; }

// The bucket at (x, y), stroke by stroke as the cursor's macro draws it; later strokes over
// earlier ones.
PixelColours Bucket(int x, int y) {
  struct Stroke {
    int x0, y0, dx, dy, steps, colour;
  };
  const Stroke strokes[] = {
      {0, 0, 0, -1, 1, 13},    {0, -1, 1, 0, 1, 13},    {1, -1, 0, -1, 5, 13},
      {1, -6, -1, 0, 1, 13},   {0, -6, 0, 1, 4, 13},    {0, -2, -1, 1, 1, 13},
      {-1, -1, 0, -1, 6, 13},  {-1, -7, 1, 0, 1, 13},   {0, -7, 0, -1, 1, 13},
      {0, -8, -1, -1, 2, 13},  {-3, -10, -1, -1, 6, 0}, {-9, -16, -1, 1, 10, 0},
      {-19, -6, 1, 1, 8, 0},   {-11, 2, 1, -1, 10, 0},  {-1, -8, -1, -1, 1, 0},
      {-7, -11, -1, -1, 6, 7},
  };
  PixelColours map;
  for (const Stroke& s : strokes)
    for (int i = 0; i <= s.steps; ++i) map[{x + s.x0 + i * s.dx, y + s.y0 + i * s.dy}] = s.colour;
  return map;
}

}  // namespace

class FillTest : public ToolTest {};

TEST_F(FillTest, TheFillStopsAtADiagonalLine) {
  struct Case {
    const char* what;
    int x, y;
    PixelColours expected;
  };
  PixelColours onTheLine = DiagonalFilled({}, 4);
  onTheLine[{150, 50}] = 4;  // its neighbours all white: a region of one pixel
  const Case cases[] = {
      {"left of it, out to three edges", 10, 100, DiagonalFilled({Side::Left}, 4)},
      {"right of it", 300, 50, DiagonalFilled({Side::Right}, 4)},
      {"on it", 150, 50, onTheLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPicture(Diagonal);
    UseColour(4);
    RunTool(tools::FillTool, Click(c.x, c.y));
    EXPECT_EQ(AllOf(PageData(5)), c.expected);
    EXPECT_EQ(AllOf(PageData(6)), DiagonalFilled({}, 4));
    EXPECT_TRUE(PageData(0) == mainScreen);
  }
  EXPECT_EQ(Sounds(), Concat({kPressSounds, kPressSounds, kPressSounds}));
}

// Every other row broken into one-pixel teeth: each of the 16000 teeth is a span of its own
// and needs a seed of its own, far more than 8000 in all, and every one of them is filled.
TEST_F(FillTest, TheFillCompletesARegionOfManyThousandSeeds) {
  auto comb = [](int x, int y) { return y % 2 && x % 2 ? 0 : 15; };
  SetPicture(comb);
  UseColour(2);
  RunTool(tools::FillTool, Click(160, 100));
  PixelColours expected;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) expected[{x, y}] = comb(x, y) == 0 ? 0 : 2;
  EXPECT_EQ(AllOf(PageData(5)), expected);
}

// A fill that changes nothing leaves the undo page alone; one that does saves it first.
namespace {

// A fill reads the pointer twice, so each held iteration takes two steps of a script.
std::vector<Step> HeldFor(int iterations, int x, int y) {
  return std::vector<Step>(2 * iterations, Held(x, y));
}

std::vector<Step> Then(std::vector<Step> first, std::initializer_list<Step> more) {
  first.insert(first.end(), more);
  return first;
}

}  // namespace

TEST_F(FillTest, UndoAfterAHeldClickTakesTheFillBack) {
  SetPicture(Diagonal);
  UseColour(4);
  RunTool(tools::FillTool,
          Then(HeldFor(3, 10, 100), {Up(10, 100), Both(10, 100), Up(10, 100), Right(10, 100)}));
  EXPECT_EQ(AllOf(picture[5]), DiagonalFilled({Side::Left}, 4));
  EXPECT_EQ(AllOf(PageData(5)), DiagonalFilled({}, 4));
  EXPECT_EQ(AllOf(PageData(6)), DiagonalFilled({}, 4));
  EXPECT_EQ(Sounds(), Concat({kPressSounds, kUndoTones}));
}

TEST_F(FillTest, UndoAfterADragAcrossTwoRegionsTakesBackTheSecond) {
  SetPicture(Diagonal);
  UseColour(4);
  std::vector<Step> script = HeldFor(2, 10, 100);
  for (const Step& s : HeldFor(2, 300, 50)) script.push_back(s);
  RunTool(tools::FillTool, Then(script, {Up(300, 50), Both(300, 50), Up(300, 50), Right(300, 50)}));
  EXPECT_EQ(AllOf(picture[7]), DiagonalFilled({Side::Left, Side::Right}, 4));
  EXPECT_EQ(AllOf(PageData(5)), DiagonalFilled({Side::Left}, 4));
  EXPECT_EQ(AllOf(PageData(6)), DiagonalFilled({Side::Left}, 4));
}

TEST_F(FillTest, AClickOnTheFillColourKeepsTheUndoPage) {
  SetPicture([](int, int) { return 4; });
  PaintPage(6, 2);
  UseColour(4);
  RunTool(tools::FillTool, Click(100, 100));
  EXPECT_EQ(NotColour(PageData(5), 4), PixelColours{});
  EXPECT_EQ(NotColour(PageData(6), 2), PixelColours{});
}

TEST_F(FillTest, TheFillCursorIsABucketPouringOntoThePointer) {
  UseColour(4);
  RunTool(tools::FillTool, {Up(100, 100), Up(100, 100), Up(101, 100), Right(101, 100)});
  // No canvas at entry: the main screen stays until the pointer is first seen to move.
  EXPECT_TRUE(entryShown == mainScreen);
  EXPECT_TRUE(shown[0] == PageData(5));
  EXPECT_EQ(NotColour(shown[1]), Bucket(100, 100));
  EXPECT_TRUE(shown[2] == PageData(5));
  EXPECT_TRUE(PageData(0) == mainScreen);
}

// SeedFill against the fill as first written: pixel by pixel through GetPixel and SetPixel, a
// walk right and then left from each seed, one seed for each run of target pixels it passes
// above and below, with a queue that never runs out.
namespace {

void ReferenceSeedFill(int x, int y, int colour) {
  const int target = display::GetPixel(x, y);
  if (target < 0) return;
  std::vector<std::pair<int, int>> seeds;
  int cx = x, cy = y;
  bool aboveQueued = false, belowQueued = false;
  auto check = [&](int dy, bool& queued) {
    if (display::GetPixel(cx, cy + dy) != target) {
      queued = false;
    } else if (!queued) {
      seeds.push_back({cx, cy + dy});
      queued = true;
    }
  };
  auto paintAndCheck = [&] {
    display::SetPixel({static_cast<int16_t>(cx), static_cast<int16_t>(cy)}, colour);
    check(-1, aboveQueued);
    check(+1, belowQueued);
  };
  auto fillSpan = [&] {
    const int here = display::GetPixel(cx, cy);
    if (here == colour || here != target) return;
    aboveQueued = belowQueued = false;
    const int spx = cx, spy = cy;
    do {
      paintAndCheck();
      ++cx;
    } while (display::GetPixel(cx, cy) == target);
    cx = spx;
    cy = spy;
    if (display::GetPixel(spx - 1, spy) != target) return;
    do {
      paintAndCheck();
      --cx;
    } while (display::GetPixel(cx, cy) == target);
  };
  fillSpan();
  for (size_t next = 0; next < seeds.size(); ++next) {
    cx = seeds[next].first;
    cy = seeds[next].second;
    fillSpan();
  }
}

void Put(int x, int y, int colour) {
  if (display::OnPage(x, y)) display::PutPixel(display::ActivePageData(), x, y, colour);
}

// Pictures of few colours on the active page, each with its own kind of regions.
enum class Scene { Noise, SprayDots, VerticalComb, HorizontalComb, Boxes, Serpent };

void DrawScene(Scene scene, std::mt19937& random) {
  const int background = static_cast<int>(random() % 3);
  auto other = [&] { return (background + 1 + static_cast<int>(random() % 2)) % 3; };
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) Put(x, y, background);
  switch (scene) {
    case Scene::Noise: {
      // From scattered specks to a lace of tiny regions, about where one region stops
      // spanning the page.
      const int percent = 20 + static_cast<int>(random() % 40);
      for (int y = 0; y < display::kHeight; ++y)
        for (int x = 0; x < display::kWidth; ++x)
          if (static_cast<int>(random() % 100) < percent) Put(x, y, other());
      break;
    }
    case Scene::SprayDots:
      for (int i = 0; i < 6000; ++i) {
        const int x = static_cast<int>(random() % 330) - 5;
        const int y = static_cast<int>(random() % 210) - 5;
        Put(x, y, other());
      }
      break;
    case Scene::VerticalComb:
    case Scene::HorizontalComb: {
      // Teeth one or two pixels wide off a spine, some broken.
      const int pitch = 2 + static_cast<int>(random() % 2);
      const int colour = other();
      for (int y = 0; y < display::kHeight; ++y)
        for (int x = 0; x < display::kWidth; ++x) {
          const int across = scene == Scene::VerticalComb ? x : y;
          const int along = scene == Scene::VerticalComb ? y : x;
          if (along > 0 && across % pitch == 1 && random() % 500) Put(x, y, colour);
        }
      break;
    }
    case Scene::Boxes:
      for (int i = 0; i < 60; ++i) {
        const display::Point a{static_cast<int16_t>(random() % 360 - 20),
                               static_cast<int16_t>(random() % 240 - 20)};
        const display::Point b{static_cast<int16_t>(a.x + random() % 80 - 40),
                               static_cast<int16_t>(a.y + random() % 80 - 40)};
        const auto kind = static_cast<display::LineKind>(random() % 3);
        display::DrawLine(a, b, static_cast<int>(random() % 3), std::nullopt, kind);
      }
      break;
    case Scene::Serpent:
      // Walls every few rows, open at alternate ends: one corridor winding down the page.
      for (int y = 1, k = 0; y < display::kHeight; y += 2 + static_cast<int>(random() % 3), ++k)
        for (int x = 0; x < display::kWidth; ++x)
          if (k % 2 ? x > 0 : x < display::kWidth - 1) Put(x, y, other());
      break;
  }
}

}  // namespace

class SeedFillTest : public DisplayTest {
 protected:
  // Every page, spare plane bytes too, in random bytes.
  static void Scramble(std::mt19937& random) {
    for (display::Page& page : display::State().pages)
      for (auto& plane : page.plane)
        for (uint8_t& byte : plane) byte = static_cast<uint8_t>(random());
  }

  // SeedFill at `at` on the active page leaves every page as the reference fill does.
  static void ExpectLikeReference(display::Point at, int colour) {
    const auto before = display::State().pages;
    ReferenceSeedFill(at.x, at.y, colour);
    const auto want = display::State().pages;
    display::State().pages = before;
    shell::State().currentColour = static_cast<int16_t>(colour);
    tools::SeedFill(at);
    for (int p = 0; p < display::kPageCount; ++p) {
      const display::Page& got = display::State().pages[p];
      if (got == want[p]) continue;
      ADD_FAILURE() << "page " << p << " differs";
      for (int y = 0; y < display::kHeight; ++y)
        for (int x = 0; x < display::kWidth; ++x)
          if (display::PixelAt(got, x, y) != display::PixelAt(want[p], x, y)) {
            ADD_FAILURE() << "first at (" << x << ", " << y << "): " << display::PixelAt(got, x, y)
                          << " for " << display::PixelAt(want[p], x, y);
            return;
          }
      ADD_FAILURE() << "in the spare bytes";
      return;
    }
  }
};

TEST_F(SeedFillTest, PaintsWhatTheReferenceFillPaints) {
  const Scene scenes[] = {Scene::Noise,          Scene::SprayDots, Scene::VerticalComb,
                          Scene::HorizontalComb, Scene::Boxes,     Scene::Serpent};
  const display::Point corners[] = {{0, 0}, {319, 0}, {0, 199}, {319, 199}};
  for (unsigned seed = 1; seed <= 48; ++seed) {
    std::mt19937 random(seed);
    const Scene scene = scenes[seed % std::size(scenes)];
    const display::PageIndex active = seed % 4 ? 0 : static_cast<int>(random() % 8);
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", scene " << static_cast<int>(scene)
                                    << ", page " << active);
    Scramble(random);
    display::ChooseScreenPages(active, 0);
    DrawScene(scene, random);
    for (int k = 0; k < 4; ++k) {
      display::Point at;
      switch (k) {
        case 0:
          at = corners[random() % 4];
          break;
        case 1:  // on an edge
          at = random() % 2 ? display::Point{static_cast<int16_t>(random() % 320),
                                             static_cast<int16_t>(random() % 2 * 199)}
                            : display::Point{static_cast<int16_t>(random() % 2 * 319),
                                             static_cast<int16_t>(random() % 200)};
          break;
        default:
          at = {static_cast<int16_t>(random() % 320), static_cast<int16_t>(random() % 200)};
      }
      // Mostly another of the picture's colours, now and then the target itself.
      const int colour = k == 3 ? display::GetPixel(at.x, at.y) : static_cast<int>(random() % 4);
      SCOPED_TRACE(testing::Message() << "at (" << at.x << ", " << at.y << ") in " << colour);
      ExpectLikeReference(at, colour);
    }
  }
}

TEST_F(SeedFillTest, OffThePageOrInTheTargetColourNothingChanges) {
  std::mt19937 random(5);
  Scramble(random);
  display::ChooseScreenPages(0, 0);
  DrawScene(Scene::Noise, random);
  const auto before = display::State().pages;
  const display::Point offPage[] = {{-1, 0}, {320, 100}, {5, -1}, {319, 200}, {-32768, 32767}};
  for (const display::Point at : offPage) {
    SCOPED_TRACE(testing::Message() << "at (" << at.x << ", " << at.y << ")");
    shell::State().currentColour = 9;
    tools::SeedFill(at);
    EXPECT_TRUE(display::State().pages == before);
  }
  shell::State().currentColour = static_cast<int16_t>(display::GetPixel(160, 100));
  tools::SeedFill({160, 100});
  EXPECT_TRUE(display::State().pages == before);
}
