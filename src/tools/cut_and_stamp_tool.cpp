// The cut-and-stamp tool: a box dragged over the picture is cut out (kept in the block buffer,
// painted white), then stamped wherever the left button goes, under a preview of the block
// with a hand at its centre. Both phases are the tool loop, each with its own order of steps.
#include <array>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "core/text.h"
#include "display/display.h"
#include "input/input.h"
#include "shell/shell.h"
#include "tools/tool_loop.h"
#include "tools/tools.h"

namespace tools {

namespace {

using display::LineKind;

constexpr std::string_view kHand = "U6ERFD3U8ERFD5U6ERFD6U5ERFD6U4R2FD8GDGD2GL8HUH3";

BlockBufferWords blockBuffer{};

struct Selection {
  Point start;
  Point end;
};

// The box dragged from the press, in the marching frame. Nothing is committed and both
// buttons undo nothing; the release ends the phase with the selection.
struct Selecting {
  static constexpr std::array kSteps = {LoopStep::StrokeStart, LoopStep::Held, LoopStep::Released,
                                        LoopStep::Cursor, LoopStep::Erase};
  int& box;
  Selection sel;
  bool selected = false;

  void StrokeStarts(const LoopState& s) { sel.start = s.at; }
  void Held(const LoopState& s) {
    // Beyond the rule the box keeps its last size.
    if (std::abs(s.at.x - sel.start.x) + std::abs(s.at.y - sel.start.y) < kSelectionReach)
      sel.end = s.at;
    DrawDashedFrame(sel.start, sel.end, box);
    box = NextBoxColour();
  }
  LoopFlow Released(const LoopState&) {
    selected = true;
    return LoopFlow::Leave;
  }
  void Cursor(Point at) { DrawCrosshair(at); }
};

// The selecting phase: the box dragged from the press; nothing when the right button ended
// the tool first.
std::optional<Selection> Select(int& box) {
  Selecting selecting{box, {}};
  RunToolLoop(selecting);
  if (!selecting.selected) return std::nullopt;
  return selecting.sel;
}

void Cut(const Selection& sel) {
  display::CopyPage(kUndoPage, kDisplayPage);  // the drag committed nothing: page 6 is the picture
  display::GetBlock(sel.start, sel.end, blockBuffer);
  display::DrawLine(sel.start, sel.end, 15, std::nullopt, LineKind::FilledBox);
  display::CopyPage(kDisplayPage, kPicturePage);
}

void DrawHand(Point at, int dx, int dy, int box) {
  display::SetPixel(display::RealPoint(at.x - 7 + dx / 2.0, at.y + 5 + dy / 2.0));
  display::RunShapeMacro("C" + core::NumberText(box) + std::string(kHand));
}

// The block under the pointer every iteration, before anything else, and stamped on the
// picture while the left button is held; an undo comes before the hand.
struct Stamping {
  static constexpr std::array kSteps = {LoopStep::Preview,  LoopStep::StrokeStart, LoopStep::Stamp,
                                        LoopStep::Released, LoopStep::Undo,        LoopStep::Cursor,
                                        LoopStep::Erase};
  int& box;
  int dx;
  int dy;

  void Preview(Point at) { display::PutBlock(at, blockBuffer); }
  void Stamp(Point at) { display::PutBlock(at, blockBuffer); }
  void Cursor(Point at) {
    DrawHand(at, dx, dy, box);
    box = NextBoxColour();
  }
};

void Stamp(const Selection& sel, int& box) {
  Stamping stamping{box, std::abs(sel.end.x - sel.start.x), std::abs(sel.end.y - sel.start.y)};
  // With its top-left corner at the pointer, the block stays on the page.
  input::LimitPointer(0, 0, static_cast<int16_t>(199 - stamping.dy),
                      static_cast<int16_t>(319 - stamping.dx));
  RunToolLoop(stamping);
}

}  // namespace

// The largest block any selection within reach can make, by the block size rule.
constexpr int LargestSelectionBytes() {
  int largest = 0;
  for (int dx = 0; dx < display::kWidth; ++dx)
    for (int dy = 0; dy < display::kHeight && dx + dy < kSelectionReach; ++dy) {
      const int bytes = 4 + (dy + 1) * 4 * ((dx + 1 + 7) / 8);
      if (bytes > largest) largest = bytes;
    }
  return largest;
}
static_assert(2 * kBlockBufferCapacity >= LargestSelectionBytes());

BlockBufferWords& BlockBuffer() { return blockBuffer; }

void CutAndStampTool() {
  shell::BeginButtonAction(shell::Control::CutAndStamp);
  EnterCanvas();
  int box = 12;
  if (const std::optional<Selection> sel = Select(box)) {
    Cut(*sel);
    Stamp(*sel, box);
    LimitPointerToScreen();
  }
  shell::ReturnToMainScreen();
}

}  // namespace tools
