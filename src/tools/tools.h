#pragma once
// The drawing tools: each takes over the screen as the canvas, polls the pointer under a cursor
// of its own, and gives the main screen back on the right button. Every pointer loop of theirs
// is the one loop in tool_loop.h, each tool handing it its steps in its own order.
#include <array>
#include <cstdint>
#include <string_view>

#include "display/display.h"
#include "shell/layout.h"
#include "shell/page_roles.h"

namespace tools {

using display::Point;
using namespace shell::page_roles;

// --- The tools, started from their buttons ------------------------------------------------
void LineTool();  // thick lines by PenSize
// The line tool's stroke: PenSize + 1 parallel lines on a side, in CurrentColour.
void ThickLine(Point start, Point end);
void RectangleTool();        // box outlines
void FilledRectangleTool();  // filled boxes
void EllipseTool();          // outlines centred on the press
void FilledEllipseTool();    // the same, filled
void EraserTool();           // whitens a small block
void ColourEraserTool();     // whitens only CurrentColour in it
void TextTool();             // a typed message stamped in big shadowed letters
void CutAndStampTool();      // a box cut out of the picture and stamped anywhere
void BrushTool();            // one of twelve shapes stamped at the pointer
void SprayTool();            // fourteen dots round the pointer
void FillTool();             // recolours the region of one colour under the pointer

// A tool: the button that starts it (its box and icon are shell::kToolButtons'), its routine
// and its name in test failures. The main loop's actions and the tests read this table.
struct Tool {
  shell::Control button;
  void (*routine)();
  std::string_view name;
};

// In the order of the buttons, shell::kToolButtons.
inline constexpr auto kTools = std::to_array<Tool>({
    {shell::Control::Line, LineTool, "line"},
    {shell::Control::Brush, BrushTool, "brush"},
    {shell::Control::CutAndStamp, CutAndStampTool, "cut and stamp"},
    {shell::Control::Rectangle, RectangleTool, "rectangle"},
    {shell::Control::FilledRectangle, FilledRectangleTool, "filled rectangle"},
    {shell::Control::Eraser, EraserTool, "eraser"},
    {shell::Control::Ellipse, EllipseTool, "ellipse"},
    {shell::Control::FilledEllipse, FilledEllipseTool, "filled ellipse"},
    {shell::Control::ColourEraser, ColourEraserTool, "colour eraser"},
    {shell::Control::Spray, SprayTool, "spray"},
    {shell::Control::Fill, FillTool, "fill"},
    {shell::Control::Text, TextTool, "text"},
});

constexpr bool ToolsInButtonOrder() {
  if (kTools.size() != shell::kToolButtons.size()) return false;
  for (size_t i = 0; i < kTools.size(); ++i)
    if (kTools[i].button != shell::kToolButtons[i].control) return false;
  return true;
}
static_assert(ToolsInButtonOrder());

constexpr const Tool& ToolOf(shell::Control button) { return kTools[static_cast<size_t>(button)]; }

// The cut-and-stamp tool's block. A selection reaches less than this far from its start
// (across plus down); the buffer holds the largest block such a selection makes, 8010 words,
// so every box a child can drag is cut whole.
inline constexpr int kSelectionReach = 350;
inline constexpr int kBlockBufferCapacity = 8010;
using BlockBufferWords = std::array<int16_t, kBlockBufferCapacity>;
BlockBufferWords& BlockBuffer();

// --- Steps the loops share -----------------------------------------------------------------
constexpr Point At(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// Page 0 active and shown, cleared, the undo page on it.
void EnterCanvas();
// Black plus-shaped outline with magenta arms; the pixel at the point itself is left alone.
void DrawCrosshair(Point at);
// Wipes cursor and rubber band by the picture page when the pointer moved; `last` follows.
void EraseIfMoved(Point at, Point& last);
// The undo page back on the screen and the picture page, with its two tones.
void UndoStroke();
// The pointer free over the whole screen again, after a tool that kept it in.
void LimitPointerToScreen();
// The marching frame of the text and cut-and-stamp tools: solid in the colour below `colour`,
// dashed over it in `colour`, which is picked afresh on every iteration.
void DrawDashedFrame(Point a, Point b, int colour);
int NextBoxColour();

// What a rubber-band tool draws from the press position to the pointer: the band while the
// left button is held, the final shape on release.
using ShapeFn = void (*)(Point start, Point end);
struct RubberBandTool {
  shell::Control button;
  ShapeFn band;
  ShapeFn finalShape;
};

// What a stamping tool draws at the pointer: its stamp on every held iteration, its cursor.
using StampFn = void (*)(Point at);
struct StampingTool {
  shell::Control button;
  StampFn stamp;
  StampFn cursor;
  bool walksStrokes = false;  // its trail should join up when strokes are smoothed
};

// The two simple kinds of tool, from the button press to the way back to the main screen.
void RunRubberBandTool(const RubberBandTool& tool);
void RunStampingTool(const StampingTool& tool);

// --- Pieces of the painting tools ------------------------------------------------------------
// The brush's second colour: the other half of the palette, 0 with 8, ..., 7 with 15.
int ContrastColour(int colour);

// The fill's seeds, written in order, worked off in the order written and never reused
// within a fill. The first 8000
// go in the two arrays of 8001; a larger region spills over into the second pair. Apart from
// the first, every seed is stored by a span as it is painted, one for each run of target
// pixels it touches in the row above or below; those runs are apart, so a span of n pixels
// stores at most n + 1 seeds, two for each of its pixels at most. A pixel is painted once, so
// no fill stores more than twice the page's pixels and one, and the two stores hold that many.
struct FillQueue {
  static constexpr int kOrdinarySeeds = 8000;
  static constexpr int kMostSeeds = 2 * display::kWidth * display::kHeight + 1;
  std::array<int16_t, kOrdinarySeeds + 1> x{};
  std::array<int16_t, kOrdinarySeeds + 1> y{};
  std::array<int16_t, kMostSeeds - kOrdinarySeeds> spillX{};
  std::array<int16_t, kMostSeeds - kOrdinarySeeds> spillY{};
  int count = 0;  // seeds stored by the fill under way or the last one

  void Push(Point seed);
  Point Seed(int k) const;
};
// The run's one queue.
FillQueue& FillStack();

// The tools' stores back to the start of a run (tests): the last cut block, the last fill's
// seeds.
void Reset();

// Recolours with CurrentColour the region of the active page's pixel at `at`, connected
// through left, right, up and down neighbours.
void SeedFill(Point at);

}  // namespace tools
