// The cut-and-stamp tool: a box dragged over the picture is cut out (kept in the block buffer,
// painted white), then stamped wherever the left button goes, under a preview of the block
// with a hand at its centre. Its two loops keep their own order of steps.
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "core/random.h"
#include "core/text.h"
#include "display/display.h"
#include "input/input.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace tools {


namespace {

using display::LineKind;

constexpr Point At(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

constexpr std::string_view kHand = "U6ERFD3U8ERFD5U6ERFD6U5ERFD6U4R2FD8GDGD2GL8HUH3";

BlockBufferWords blockBuffer{};

int NextBoxColour() { return static_cast<int>(core::RandomFraction() * 5) + 9; }

// The two-coloured dashed frame: solid in the colour below, dashes over it.
void DrawFrame(Point a, Point b, int colour) {
  display::DrawLine(a, b, colour - 1, std::nullopt, LineKind::Box);
  display::DrawLine(a, b, colour, 0xFF00, LineKind::Box);
}

struct Selection {
  Point start;
  Point end;
};

// The selecting phase: the box dragged from the press; nothing when the right button ended
// the tool first.
std::optional<Selection> Select(int& box) {
  Point last;
  bool strokeActive = false;
  Selection sel;
  for (;;) {
    const input::PointerReading reading = input::ReadPointer();
    const Point at{reading.x, reading.y};
    const bool left = reading.left != 0;
    const bool right = reading.right != 0;
    if (left && !right) {
      if (!strokeActive) {
        strokeActive = true;
        sel.start = at;
        display::CopyPage(kPicturePage, kUndoPage);
      }
      // Beyond the rule the box keeps its last size.
      if (std::abs(at.x - sel.start.x) + std::abs(at.y - sel.start.y) < kSelectionReach)
        sel.end = at;
      DrawFrame(sel.start, sel.end, box);
      box = NextBoxColour();
    }
    if (!left && !right && strokeActive) return sel;
    DrawCrosshair(at);
    EraseIfMoved(at, last);
    // Both buttons undo nothing here: the loop goes on.
    if (right && !left) return std::nullopt;
  }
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

void Stamp(const Selection& sel, int& box) {
  const int dx = std::abs(sel.end.x - sel.start.x);
  const int dy = std::abs(sel.end.y - sel.start.y);
  // With its top-left corner at the pointer, the block stays on the page.
  input::LimitPointer(0, 0, static_cast<int16_t>(199 - dy), static_cast<int16_t>(319 - dx));
  Point last;
  bool strokeActive = false;
  for (;;) {
    const input::PointerReading reading = input::ReadPointer();
    const Point at{reading.x, reading.y};
    const bool left = reading.left != 0;
    bool right = reading.right != 0;
    display::PutBlock(at, blockBuffer);
    if (left && !right) {
      if (!strokeActive) {
        strokeActive = true;
        display::CopyPage(kPicturePage, kUndoPage);
      }
      display::CopyPage(kPicturePage, kDisplayPage);
      display::PutBlock(at, blockBuffer);
      display::CopyPage(kDisplayPage, kPicturePage);
    }
    if (!left && !right && strokeActive) strokeActive = false;
    if (left && right) {
      UndoStroke();
      right = false;  // the right button of an undo does not end the tool
    }
    DrawHand(at, dx, dy, box);
    box = NextBoxColour();
    EraseIfMoved(at, last);
    if (right) return;
  }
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
    input::LimitPointer(0, 0, 199, 319);
  }
  shell::ReturnToMainScreen();
}

}  // namespace tools
