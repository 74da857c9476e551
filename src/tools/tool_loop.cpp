// The steps every tool loop shares (the canvas on entry, the crosshair, the wipe, undo, the
// marching frame) and the two families of simple tools: rubber bands and stamps.
#include "tools/tool_loop.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "core/random.h"
#include "display/display.h"
#include "input/input.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "tools/tools.h"

namespace tools {

namespace {

using display::LineKind;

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

// The crosshair's pixels row by row, for pointers far enough in that no stroke is clipped:
// each stroke is straight across or down, so its pixels are plain, and a later stroke's pixel
// replaces an earlier one's, as when they are drawn in turn.
constexpr int kCrosshairReach = 6;  // no stroke reaches further from the pointer
constexpr int kCrosshairSide = 2 * kCrosshairReach + 1;

// Bit 63 of a row's bits is the pixel kCrosshairReach left of the pointer.
struct CrosshairRow {
  int dy;
  uint64_t bits;
};

// The rows of each colour in turn; a colour's rows follow one another.
struct CrosshairRows {
  std::array<CrosshairRow, 2 * kCrosshairSide> row{};
  std::array<int, 2 * kCrosshairSide> colour{};
  int count = 0;
};

constexpr CrosshairRows MakeCrosshairRows() {
  std::array<std::array<int, kCrosshairSide>, kCrosshairSide> grid{};  // colour + 1, 0 unset
  auto paint = [&](int x0, int y0, int x1, int y1, int colour) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
      for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
        grid[y + kCrosshairReach][x + kCrosshairReach] = colour + 1;
  };
  for (const CrosshairStroke& c : kCrosshair) {
    if (c.kind == LineKind::Box) {
      paint(c.x0, c.y1, c.x1, c.y1, c.colour);
      paint(c.x0, c.y0, c.x1, c.y0, c.colour);
      paint(c.x1, c.y0, c.x1, c.y1, c.colour);
      paint(c.x0, c.y0, c.x0, c.y1, c.colour);
    } else {
      paint(c.x0, c.y0, c.x1, c.y1, c.colour);
    }
  }
  CrosshairRows rows;
  for (int colour = 0; colour < 16; ++colour)
    for (int y = 0; y < kCrosshairSide; ++y) {
      uint64_t bits = 0;
      for (int x = 0; x < kCrosshairSide; ++x)
        if (grid[y][x] == colour + 1) bits |= uint64_t{1} << (63 - x);
      if (bits == 0) continue;
      rows.row[rows.count] = {y - kCrosshairReach, bits};
      rows.colour[rows.count++] = colour;
    }
  return rows;
}

constexpr bool StraightWithinReach(const CrosshairStroke& c) {
  const bool straight = c.kind == LineKind::Box || c.x0 == c.x1 || c.y0 == c.y1;
  for (int v : {c.x0, c.y0, c.x1, c.y1})
    if (v < -kCrosshairReach || v > kCrosshairReach) return false;
  return straight && c.kind != LineKind::FilledBox && c.colour >= 0 && c.colour < 16;
}
static_assert(std::all_of(kCrosshair.begin(), kCrosshair.end(), StraightWithinReach));

constexpr CrosshairRows kCrosshairRows = MakeCrosshairRows();

// The band straight onto the screen over the last one while the button is held; on release
// the final shape over the undo page, committed.
struct RubberBand {
  static constexpr std::array kSteps = {LoopStep::StrokeStart, LoopStep::Held,  LoopStep::Released,
                                        LoopStep::Cursor,      LoopStep::Erase, LoopStep::Undo};
  const RubberBandTool& tool;

  void Held(const LoopState& s) { tool.band(s.strokeStart, s.at); }
  void Released(const LoopState& s) {
    display::CopyPage(kUndoPage, kDisplayPage);
    tool.finalShape(s.strokeStart, s.at);
    display::CopyPage(kDisplayPage, kPicturePage);
  }
  void Cursor(Point at) { DrawCrosshair(at); }
};

struct Stamping {
  static constexpr auto kSteps = kStampingSteps;
  const StampingTool& tool;

  bool WalksStrokes() const { return tool.walksStrokes; }

  void Stamp(Point at) { tool.stamp(at); }
  void Cursor(Point at) { tool.cursor(at); }
};

}  // namespace

namespace loop_detail {

namespace {

// The display as a press that may be taken back found it: one loop runs at a time, and the
// pages are too big for the stack.
display::DisplayState& SavedDisplay() {
  static display::DisplayState saved;
  return saved;
}

}  // namespace

bool PressTakeBack::AfterRead(const input::PointerReading& reading, Loop& loop) {
  // The mouse's presses are always sure: the machine is asked only while a left press is read.
  if (reading.left == 0 && !saved_) return false;
  switch (input::LeftPressFate()) {
    case input::PressFate::kMayBeTakenBack:
      if (!saved_ && reading.right == 0) Save(loop);
      return false;
    case input::PressFate::kTakenBack:
      if (!saved_) return false;
      Restore(loop);
      // Both are read where the first finger landed, where a waiting press left the pointer.
      loop.s.last = {reading.x, reading.y};
      return true;
    case input::PressFate::kSure:
      saved_ = false;
      return false;
  }
  return false;
}

void PressTakeBack::Save(const Loop& loop) {
  saved_ = true;
  loop_ = loop;
  SavedDisplay() = display::State();
}

void PressTakeBack::Restore(Loop& loop) {
  saved_ = false;
  loop = loop_;
  display::DisplayState& now = display::State();
  const display::DisplayState& saved = SavedDisplay();
  for (int page = 0; page < display::kPageCount; ++page) {
    if (now.pages[page] != saved.pages[page]) display::WrittenRows()[page].AddAll();
  }
  now = saved;
}

}  // namespace loop_detail

void EnterCanvas() {
  display::ChooseScreenPages(kDisplayPage, kDisplayPage);
  display::ClearPage();
  display::CopyPage(kUndoPage, kDisplayPage);
}

void DrawCrosshair(Point at) {
  using display::kHeight;
  using display::kWidth;
  if (at.x >= kCrosshairReach && at.x < kWidth - kCrosshairReach && at.y >= kCrosshairReach &&
      at.y < kHeight - kCrosshairReach) {
    const CrosshairRows& rows = kCrosshairRows;
    for (int i = 0; i < rows.count;) {
      std::array<display::RowBits, kCrosshairSide> same;
      int n = 0;
      const int colour = rows.colour[i];
      for (; i < rows.count && rows.colour[i] == colour; ++i)
        same[n++] = {static_cast<int16_t>(at.x - kCrosshairReach),
                     static_cast<int16_t>(at.y + rows.row[i].dy), rows.row[i].bits};
      display::PaintRowBits(display::ActivePageData(),
                            std::span(same.data(), static_cast<size_t>(n)), colour);
    }
    const CrosshairStroke& last = kCrosshair.back();  // the cursor and colour it leaves
    display::SetPen(At(at.x + last.x1, at.y + last.y1), last.colour);
    return;
  }
  for (const CrosshairStroke& c : kCrosshair)
    display::DrawLine(At(at.x + c.x0, at.y + c.y0), At(at.x + c.x1, at.y + c.y1), c.colour,
                      std::nullopt, c.kind);
}

void EraseIfMoved(Point at, Point& last) {
  if (at != last) display::CopyPage(kPicturePage, kDisplayPage);
  last = at;
}

void UndoStroke() {
  display::CopyPage(kUndoPage, kDisplayPage);
  display::CopyPage(kUndoPage, kPicturePage);
  sound::PlayTone(620, 1.0f);
  sound::PlayTone(650, 1.0f);
}

void LimitPointerToScreen() { input::LimitPointer(0, 0, 199, 319); }

void DrawDashedFrame(Point a, Point b, int colour) {
  display::DrawLine(a, b, colour - 1, std::nullopt, LineKind::Box);
  display::DrawLine(a, b, colour, 0xFF00, LineKind::Box);
}

int NextBoxColour() { return static_cast<int>(core::RandomFraction() * 5) + 9; }

void RunRubberBandTool(const RubberBandTool& tool) {
  RubberBand band{tool};
  RunOnCanvas(tool.button, band);
}

void RunStampingTool(const StampingTool& tool) {
  Stamping stamping{tool};
  RunOnCanvas(tool.button, stamping);
}

}  // namespace tools
