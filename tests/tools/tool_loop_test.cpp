// The loop all the tools share: entry on the undo page, the crosshair, erasing when the pointer
// moved, undo by both buttons, leaving on the right button, and the main loop starting tools.
#include <map>

#include "tool_fixture.h"

namespace {

using shell::Control;

// The rubber-band tools and the erasers, as the main screen's buttons start them.
const tools::Tool kTools[] = {
    tools::ToolOf(Control::Line),
    tools::ToolOf(Control::Rectangle),
    tools::ToolOf(Control::FilledRectangle),
    tools::ToolOf(Control::Ellipse),
    tools::ToolOf(Control::FilledEllipse),
    tools::ToolOf(Control::Eraser),
    tools::ToolOf(Control::ColourEraser),
};

// A picture every tool changes in its own way with CurrentColour 0: black above row 45,
// red below.
int TwoBands(int, int y) { return y < 45 ? 0 : 4; }

// The crosshair at (x, y), written out: black outlines of the plus, magenta arms.
PixelColours Crosshair(int x, int y) {
  PixelColours map;
  for (const auto& p : RectOutline(x - 6, y - 1, x + 6, y + 1)) map[p] = 0;
  for (const auto& p : RectOutline(x - 1, y - 6, x + 1, y + 6)) map[p] = 0;
  for (int d = 2; d <= 5; ++d)
    for (auto p : {std::pair{x - d, y}, {x + d, y}, {x, y - d}, {x, y + d}}) map[p] = 13;
  return map;
}

}  // namespace

TEST_F(ToolTest, TheCrosshairShowsWhileThePointerRests) {
  RunTool(tools::RectangleTool, {Up(100, 100), Up(100, 100), Up(101, 100), Right(101, 100)});
  // Moved from (0, 0): wiped at once. Resting: the cursor stays, on the picture page.
  EXPECT_TRUE(shown[0] == PageData(5));
  EXPECT_EQ(NotColour(shown[1]), Crosshair(100, 100));
  EXPECT_EQ(PixelOf(shown[1], 100, 100), 15);  // the centre is not drawn
  EXPECT_TRUE(shown[2] == PageData(5));
  EXPECT_TRUE(PageData(0) == mainScreen);
  EXPECT_EQ(Visibility(), 0);
  EXPECT_EQ(Sounds(), kPressSounds);
}

TEST_F(ToolTest, EntryShowsTheUndoPageUntilThePointerMoves) {
  PaintPage(6, 2);  // the last stroke of an earlier loop, not undone
  RunTool(tools::LineTool, {Up(0, 0), Up(0, 0), Up(30, 40), Right(30, 40)});
  EXPECT_TRUE(entryShown == PageData(6));
  // At (0, 0) nothing moved: the undo page stays, under the cursor's on-page part.
  PixelColours expected = NotColour(PageData(6), 2);
  for (const auto& [p, c] : Crosshair(0, 0))
    if (display::OnPage(p.first, p.second)) expected[p] = c;
  EXPECT_EQ(NotColour(shown[1], 2), expected);
  EXPECT_TRUE(shown[2] == PageData(5));
}

TEST_F(ToolTest, UndoByBothButtonsTwiceForEveryTool) {
  for (const tools::Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    SetPicture(TwoBands);
    const display::Page before = PageData(5);
    display::CopyPage(7, 0);
    host->ClearSoundLog();
    std::vector<Step> script = DragScript({100, 40}, {112, 55}, 3);
    script.pop_back();
    for (int i = 0; i < 2; ++i) {
      script.push_back(Both(112, 55));
      script.push_back(Up(112, 55));
    }
    script.push_back(Right(112, 55));
    RunTool(tool.routine, script);
    // The stroke was committed, then taken back by the first undo; the second changed nothing.
    EXPECT_FALSE(picture[4] == before);
    EXPECT_TRUE(picture[5] == before);
    EXPECT_TRUE(shown[5] == before);
    EXPECT_TRUE(picture[7] == before);
    EXPECT_TRUE(PageData(5) == before);
    EXPECT_TRUE(PageData(6) == before);
    EXPECT_TRUE(PageData(0) == mainScreen);
    EXPECT_EQ(Sounds(), Concat({kPressSounds, kUndoTones, kUndoTones}));
  }
}

TEST_F(ToolTest, UndoTakesBackOnlyTheLastStroke) {
  UseColour(4);
  std::vector<Step> script = DragScript({10, 10}, {10, 20}, 2);
  script.pop_back();
  for (const Step& s : DragScript({50, 10}, {50, 20}, 2)) script.push_back(s);
  script.insert(script.end() - 1, {Both(50, 20), Up(50, 20)});
  RunTool(tools::LineTool, script);
  EXPECT_EQ(NotColour(PageData(5)), Coloured(Column(10, 10, 20), 4));
  EXPECT_TRUE(PageData(6) == PageData(5));
}

TEST_F(ToolTest, TheRightButtonEndsADragWithoutCommitting) {
  UseColour(4);
  for (const tools::Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    SetPicture(TwoBands);
    const display::Page before = PageData(5);
    display::CopyPage(7, 0);
    std::vector<Step> script = DragScript({100, 60}, {120, 80}, 3);
    script.erase(script.end() - 2);  // left let go and right pressed between two iterations
    RunTool(tool.routine, script);
    if (tool.button == shell::Control::Eraser || tool.button == shell::Control::ColourEraser)
      EXPECT_FALSE(PageData(5) == before);  // stamps commit as they go
    else
      EXPECT_TRUE(PageData(5) == before);
    EXPECT_TRUE(PageData(6) == before);
    EXPECT_TRUE(PageData(0) == mainScreen);
    EXPECT_EQ(Visibility(), 0);
  }
}

TEST_F(ToolTest, BothButtonsDuringADragStillCommitOnRelease) {
  UseColour(4);
  RunTool(tools::LineTool, {Held(100, 100), Held(110, 100), Both(110, 100), Held(115, 100),
                            Up(120, 100), Right(120, 100)});
  EXPECT_EQ(NotColour(PageData(5)), Coloured(Row(100, 100, 120), 4));
  EXPECT_EQ(NotColour(PageData(6)), PixelColours{});
  EXPECT_EQ(Sounds(), Concat({kPressSounds, kUndoTones}));
}

TEST_F(ToolTest, TheMainLoopStartsEachTool) {
  // The main loop's pass reads the first step, the tool the rest: let go, then a drag that
  // starts on the button's spot.
  const auto stripes = [](int x, int) { return x % 2 ? 0 : 4; };
  // Pixels, from the press, that tell the button's own tool from the others after the drag
  // in colour 0 over the stripes (4 on the even columns the drawing tools are seen on).
  struct Mark {
    int dx, dy, colour;
  };
  const std::map<Control, std::vector<Mark>> marks = {
      {Control::Line, {{6, 10, 0}, {12, 0, 4}}},
      {Control::Rectangle, {{12, 0, 0}, {6, 10, 4}}},
      {Control::FilledRectangle, {{6, 10, 0}, {12, 0, 0}, {-6, 0, 4}}},
      {Control::Ellipse, {{12, 0, 0}, {0, 0, 4}, {6, 10, 4}}},
      {Control::FilledEllipse, {{0, 0, 0}, {-6, 0, 0}}},
      {Control::Eraser, {{0, 0, 15}, {1, 0, 15}}},
      {Control::ColourEraser, {{0, 0, 4}, {1, 0, 15}}},
  };
  std::vector<display::Page> results;
  for (const tools::Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    const shell::ButtonBox box = shell::BoxOf(tool.button);
    const int x = box.x0 + 10, y = box.y0 + 10;
    const std::vector<Step> steps = {Held(x, y),         Up(x, y),
                                     Held(x, y),         Held(x + 12, y + 20),
                                     Up(x + 12, y + 20), Right(x + 12, y + 20)};
    const display::Page started = StartFromMainLoop(tool, steps, stripes);
    for (const Mark& m : marks.at(tool.button))
      EXPECT_EQ(PixelOf(started, x + m.dx, y + m.dy), m.colour) << m.dx << "," << m.dy;
    for (const display::Page& other : results) EXPECT_FALSE(other == started);
    results.push_back(started);
  }
}

TEST_F(ToolTest, TheClickThatStartsAToolIsNotItsStrokeHoweverLongItIsHeld) {
  // Held through the click sounds and dragged on, the press that chose the tool draws nothing,
  // and the fill floods nothing; let go and pressed again, the tool draws.
  const auto stripes = [](int x, int) { return x % 2 ? 0 : 4; };
  for (const tools::Tool& tool : tools::kTools) {
    if (tool.button == Control::Text) continue;  // it reads keys before the pointer
    SCOPED_TRACE(tool.name);
    const shell::ButtonBox box = shell::BoxOf(tool.button);
    const int x = box.x0 + 10, y = box.y0 + 10;
    SetPicture(stripes);
    const display::Page before = PageData(5);
    display::CopyPage(7, 0);
    host->ClearSoundLog();
    RunTool(program::MainLoopPass,
            {Held(x, y), Held(x, y), Held(x + 12, y + 20), Held(x - 40, y + 30), Up(x - 40, y + 30),
             Right(x - 40, y + 30)});
    EXPECT_EQ(Sounds(), kPressSounds);
    EXPECT_TRUE(PageData(5) == before);
    EXPECT_TRUE(PageData(6) == before);
  }
}

namespace {

// Black, red and blue bands, so a first stroke and a later press in red (4) each change it.
int ThreeBands(int, int y) { return y < 45 ? 0 : y < 100 ? 4 : 1; }

}  // namespace

// A finger's press comes at once; a second finger within the join wait takes it back, and from
// the undo on the loop goes as when the press waited for the second: the same picture, undo
// page, screens and sounds, for every kind of loop. Pressed at once with nothing taken back,
// the undo would take back only the finger's own press.
TEST_F(ToolTest, AFingersPressTakenBackEndsAsWhenItWaited) {
  struct Case {
    Control tool;
    std::vector<Step> before;   // a first stroke, and for cut-and-stamp the cut before it
    bool cursorRandom = false;  // its cursor draws from the random sequence, which runs on
    // It reads again while the left is held, so the script's steps run out sooner and fewer
    // undos sound; the picture still ends the same.
    bool readsWhileHeld = false;
  };
  const std::vector<Step> stroke = {Held(60, 30), Held(70, 45), Held(80, 60), Up(80, 60)};
  // The fill's held iteration reads the pointer again: its first fill is at the second step.
  const std::vector<Step> fill = {Held(60, 30), Held(60, 30), Up(60, 30)};
  std::vector<Step> cut = {Held(10, 10), Held(20, 20), Up(20, 20)};
  cut.insert(cut.end(), stroke.begin(), stroke.end());
  const Case cases[] = {
      {Control::Line, stroke},          {Control::Rectangle, stroke},
      {Control::FilledEllipse, stroke}, {Control::Brush, stroke},
      {Control::Eraser, stroke},        {Control::ColourEraser, stroke},
      {Control::Spray, stroke, true},   {Control::Fill, fill, false, true},
      {Control::CutAndStamp, cut},
  };
  UseColour(4);
  for (const Case& c : cases) {
    const tools::Tool tool = tools::ToolOf(c.tool);
    SCOPED_TRACE(tool.name);
    const auto run = [&](const std::vector<Step>& script) { RunTool(tool.routine, script); };
    const auto way = [&](FingerWay w) {
      return RunFingerUndo(run, c.before, w, {100, 150}, {120, 160}, ThreeBands);
    };
    const FingerUndo waited = way(kWaited);
    const FingerUndo takenBack = way(kTakenBack);
    const FingerUndo never = way(kNeverTakenBack);
    EXPECT_TRUE(takenBack.picture == waited.picture);
    EXPECT_TRUE(takenBack.finalPicture == waited.finalPicture);
    EXPECT_TRUE(takenBack.undoPage == waited.undoPage);
    EXPECT_TRUE(c.cursorRandom || takenBack.shown == waited.shown);
    if (c.readsWhileHeld) {
      EXPECT_EQ(takenBack.sounds, Concat({kPressSounds, kUndoTones, kUndoTones}));
    } else {
      EXPECT_EQ(takenBack.sounds, waited.sounds);
    }
    EXPECT_FALSE(never.finalPicture == waited.finalPicture);
  }
}
