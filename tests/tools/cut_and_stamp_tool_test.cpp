// The cut-and-stamp tool: a move, a copy by undoing the cut, undo after a stamp, the reach of
// a selection, both buttons while selecting, and the two largest selections cut whole.
#include <set>

#include "program/program.h"
#include "tool_fixture.h"

namespace {

// A picture where every pixel tells where it came from.
int Pattern(int x, int y) { return (x * 7 + y * 3) % 15; }

struct Box {
  int x0, y0, x1, y1;  // corners, ordered
};

// The pattern, with `cut` white and the cut's content placed at `stamp` when given.
PixelColours Expected(std::optional<Box> cut, std::optional<std::pair<int, int>> stamp, Box block) {
  PixelColours map;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) map[{x, y}] = Pattern(x, y);
  if (cut)
    for (const auto& p : FilledRect(cut->x0, cut->y0, cut->x1, cut->y1)) map[p] = 15;
  if (stamp)
    for (int y = block.y0; y <= block.y1; ++y)
      for (int x = block.x0; x <= block.x1; ++x)
        map[{stamp->first + x - block.x0, stamp->second + y - block.y0}] = Pattern(x, y);
  return map;
}

}  // namespace

class CutAndStampTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    SetPicture(Pattern);
  }
  PixelColours Seen(display::PageIndex page) { return NotColour(PageData(page), -1); }
  // What played since the log held `from` entries (the cases of a table share one log).
  std::vector<Played> SoundsSince(size_t from) const {
    const std::vector<Played> all = Sounds();
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
  }
};

TEST_F(CutAndStampTest, MoveAndCopy) {
  const Box block{20, 30, 40, 45};
  struct Case {
    const char* what;
    std::vector<Step> script;
    bool copy;
  } cases[] = {
      {"dragged down and right",
       {Held(20, 30), Held(40, 45), Up(40, 45), Held(100, 100), Up(100, 100), Right(100, 100)},
       false},
      {"dragged up and left",
       {Held(40, 45), Held(20, 30), Up(20, 30), Held(100, 100), Up(100, 100), Right(100, 100)},
       false},
      // Undo before any stamp puts the area back: the block is still held, the move a copy.
      {"undo right after the cut",
       {Held(20, 30), Held(40, 45), Up(40, 45), Both(60, 60), Up(60, 60), Held(100, 100),
        Up(100, 100), Right(100, 100)},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPicture(Pattern);
    const size_t before = Sounds().size();
    RunTool(tools::CutAndStampTool, c.script);
    std::optional<Box> cut;
    if (!c.copy) cut = block;
    EXPECT_EQ(Seen(5), Expected(cut, std::pair{100, 100}, block));
    // The stamp's stroke saved the picture as it was just before it.
    EXPECT_EQ(Seen(6), Expected(cut, std::nullopt, block));
    EXPECT_EQ(SoundsSince(before), c.copy ? Concat({kPressSounds, kUndoTones}) : kPressSounds);
    EXPECT_EQ(host->Driver().Range(), (machine::DriverRange{0, 638, 0, 199}));
    EXPECT_TRUE(PageData(0) == mainScreen);
  }
}

TEST_F(CutAndStampTest, UndoRightAfterAStampKeepsTheCutAreaWhite) {
  const Box block{20, 30, 40, 45};
  RunTool(tools::CutAndStampTool, {Held(20, 30), Held(40, 45), Up(40, 45), Held(100, 100),
                                   Held(150, 120), Both(150, 120), Up(150, 120), Right(150, 120)});
  // Before the undo the stroke left a trail of two blocks.
  PixelColours trail = Expected(block, std::pair{100, 100}, block);
  for (const auto& [p, c] : Expected(std::nullopt, std::pair{150, 120}, block))
    if (p.first >= 150 && p.first <= 170 && p.second >= 120 && p.second <= 135) trail[p] = c;
  EXPECT_EQ(NotColour(picture[4], -1), trail);
  EXPECT_EQ(Seen(5), Expected(block, std::nullopt, block));
  EXPECT_EQ(Sounds(), Concat({kPressSounds, kUndoTones}));
}

TEST_F(CutAndStampTest, TheBoxStopsGrowingAtTheReach) {
  // 100 + 100 is within reach, 300 + 100 is not: the box keeps (100, 100).
  RunTool(tools::CutAndStampTool,
          {Held(0, 0), Held(100, 100), Held(300, 100), Up(300, 100), Right(10, 10)});
  EXPECT_EQ(Seen(5), Expected(Box{0, 0, 100, 100}, std::nullopt, {}));
  EXPECT_EQ(Seen(6), Expected(std::nullopt, std::nullopt, {}));
}

TEST_F(CutAndStampTest, BothButtonsWhileSelectingFreezeTheBoxAndUndoNothing) {
  struct Case {
    const char* what;
    std::vector<Step> script;
    std::optional<Box> cut;
  } cases[] = {
      {"left let go first: no cut",
       {Held(10, 10), Held(30, 30), Both(50, 50), Right(50, 50)},
       std::nullopt},
      {"both let go together: the frozen box is cut",
       {Held(10, 10), Held(30, 30), Both(50, 50), Up(50, 50), Right(50, 50)},
       Box{10, 10, 30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPicture(Pattern);
    const size_t before = Sounds().size();
    RunTool(tools::CutAndStampTool, c.script);
    EXPECT_EQ(Seen(5), Expected(c.cut, std::nullopt, {}));
    EXPECT_EQ(SoundsSince(before), kPressSounds);
  }
}

// The two selections within reach whose blocks are larger than 8001 words are cut whole.
TEST_F(CutAndStampTest, TheTwoLargestSelectionsAreCutWhole) {
  struct Case {
    int dx, dy;
  } cases[] = {{168, 181}, {176, 173}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    SetPicture(Pattern);
    const Box block{0, 0, c.dx, c.dy};
    // The stamp at the far corner of the range the block leaves the pointer.
    const int sx = 319 - c.dx, sy = 199 - c.dy;
    RunTool(tools::CutAndStampTool, {Held(0, 0), Held(c.dx, c.dy), Up(c.dx, c.dy), Held(sx, sy),
                                     Up(sx, sy), Right(sx, sy)});
    EXPECT_EQ(tools::BlockBuffer()[0], c.dx + 1);
    EXPECT_EQ(tools::BlockBuffer()[1], c.dy + 1);
    EXPECT_EQ(Seen(5), Expected(block, std::pair{sx, sy}, block));
  }
}

TEST_F(CutAndStampTest, TheCutAndStampButtonStartsTheTool) {
  // The main loop's read, then the tool's: let go and pressed again, a selection starts at
  // the button.
  const controls::At button = controls::ControlPoint(shell::Control::CutAndStamp);
  std::vector<Step> script = {Held(button.x, button.y), Up(button.x, button.y),
                              Held(button.x, button.y), Right(button.x, button.y)};
  size_t next = 0;
  scripted->onPass = [&](int64_t) {
    if (next == script.size()) throw StopRun{};
    const Step& s = script[next++];
    PointerAt(s.x, s.y, s.left, s.right);
  };
  PaintPage(6, 2);
  PointerAt(button);
  EXPECT_NO_THROW(program::MainLoopPass());
  scripted->onPass = nullptr;
  RunOutSound();
  EXPECT_EQ(Sounds(), kPressSounds);
  EXPECT_TRUE(PageData(0) == mainScreen);
  // The drag saved the undo page, which only the tool does.
  EXPECT_EQ(Seen(6), Expected(std::nullopt, std::nullopt, {}));
}

TEST_F(CutAndStampTest, ARestingPointerShowsTheBlockUnderAHand) {
  const Box block{20, 30, 40, 45};
  RunTool(tools::CutAndStampTool,
          {Held(20, 30), Held(40, 45), Up(40, 45), Up(100, 100), Up(100, 100), Right(100, 100)});
  ASSERT_EQ(shown.size(), 5u);
  // Moving, the preview and hand are wiped in the same iteration; resting, they stay.
  EXPECT_TRUE(shown[3] == picture[3]);
  const PixelColours preview = Expected(block, std::pair{100, 100}, block);
  std::set<int> handColours;
  size_t handPixels = 0;
  for (const auto& [p, c] : NotColour(shown[4], -1)) {
    if (preview.at(p) == c) continue;
    ++handPixels;
    handColours.insert(c);
    // The 21 by 16 hand round the block's centre (110, 107.5), starting at (103, 112).
    EXPECT_TRUE(p.first >= 103 && p.first <= 118 && p.second >= 99 && p.second <= 119)
        << p.first << "," << p.second;
  }
  EXPECT_GT(handPixels, 40u);
  ASSERT_EQ(handColours.size(), 1u);
  EXPECT_GE(*handColours.begin(), 9);
  EXPECT_LE(*handColours.begin(), 13);
  EXPECT_EQ(PixelOf(shown[4], 103, 112), *handColours.begin());
  // Nothing of it reaches the picture.
  EXPECT_EQ(Seen(5), Expected(block, std::nullopt, block));
}
