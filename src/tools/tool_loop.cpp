// The tool loop every tool shares: entry on the canvas, one iteration after another until the
// right button alone is pressed, undo on both buttons, and the way back to the main screen.
// The order of the steps in an iteration decides what is on screen, so it is kept exactly.
#include <array>
#include <optional>

#include "display/display.h"
#include "input/input.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "tools/tools.h"

namespace tools {

namespace {

using display::LineKind;

constexpr Point At(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// The loop's own variables, all 0 when a tool starts.
struct LoopState {
  Point at;
  bool left = false;
  bool right = false;
  bool strokeActive = false;
  Point strokeStart;
  Point last;  // the pointer of the previous iteration
};

struct CrosshairStroke {
  LineKind kind;
  int x0, y0, x1, y1;  // offsets from the pointer
  int colour;
};

constexpr std::array<CrosshairStroke, 6> kCrosshair = {{
    {LineKind::Box, -6, -1, 6, 1, 0},
    {LineKind::Box, -1, -6, 1, 6, 0},
    {LineKind::Line, -2, 0, -5, 0, 13},
    {LineKind::Line, 2, 0, 5, 0, 13},
    {LineKind::Line, 0, -2, 0, -5, 13},
    {LineKind::Line, 0, 2, 0, 5, 13},
}};

// Entry, iterations and leaving. `held` is what an iteration does while the left button alone
// is down, `released` what it does when both are up; the rest is the same for every tool.
template <typename Held, typename Released, typename Cursor>
void RunLoop(shell::Control button, Held held, Released released, Cursor cursor) {
  shell::BeginButtonAction(button);
  LoopState s;
  EnterCanvas();
  for (;;) {
    const input::PointerReading reading = input::ReadPointer();
    s.at = {reading.x, reading.y};
    s.left = reading.left != 0;
    s.right = reading.right != 0;
    if (s.left && !s.right) held(s);
    if (!s.left && !s.right && s.strokeActive) released(s);
    cursor(s.at);
    EraseIfMoved(s.at, s.last);
    if (s.left && s.right) {
      UndoStroke();
      continue;  // the right button of an undo does not end the loop
    }
    if (s.right) break;
  }
  shell::ReturnToMainScreen();
}

}  // namespace

void EnterCanvas() {
  display::ChooseScreenPages(0, 0);
  display::ClearPage();
  display::CopyPage(6, 0);
}

void DrawCrosshair(Point at) {
  for (const CrosshairStroke& c : kCrosshair)
    display::DrawLine(At(at.x + c.x0, at.y + c.y0), At(at.x + c.x1, at.y + c.y1), c.colour,
                      std::nullopt, c.kind);
}

void EraseIfMoved(Point at, Point& last) {
  if (at != last) display::CopyPage(5, 0);
  last = at;
}

void UndoStroke() {
  display::CopyPage(6, 0);
  display::CopyPage(6, 5);
  sound::PlayTone(620, 1.0f);
  sound::PlayTone(650, 1.0f);
}

void RunRubberBandTool(const RubberBandTool& tool) {
  RunLoop(
      tool.button,
      [&](LoopState& s) {
        if (!s.strokeActive) {
          s.strokeActive = true;
          s.strokeStart = s.at;
          display::CopyPage(5, 6);
        }
        tool.band(s.strokeStart, s.at);  // straight onto the screen, over the last band
      },
      [&](LoopState& s) {
        display::CopyPage(6, 0);
        tool.finalShape(s.strokeStart, s.at);
        display::CopyPage(0, 5);
        s.strokeActive = false;
      },
      DrawCrosshair);
}

void RunStampingTool(const StampingTool& tool) {
  RunLoop(
      tool.button,
      [&](LoopState& s) {
        if (!s.strokeActive) {
          s.strokeActive = true;
          display::CopyPage(5, 6);
        }
        display::CopyPage(5, 0);
        tool.stamp(s.at);
        display::CopyPage(0, 5);  // every stamp of a stroke is committed at once
      },
      [](LoopState& s) { s.strokeActive = false; }, tool.cursor);
}

}  // namespace tools
