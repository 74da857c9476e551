#pragma once
// The drawing tools: each takes over the screen as the canvas, polls the pointer in a loop of
// its own under a cursor of its own, and gives the main screen back on the right button.
// The loop is written once (tool_loop.cpp); each tool hands it its own answers.
#include <array>
#include <cstdint>

#include "display/display.h"
#include "shell/layout.h"
#include "shell/page_roles.h"

namespace tools {

using display::Point;
using namespace shell::page_roles;

// --- The tools, started from their buttons ------------------------------------------------
void LineTool();             // thick lines by PenSize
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

// The cut-and-stamp tool's block. A selection reaches less than this far from its start
// (across plus down); the buffer holds the largest block such a selection makes, 8010 words,
// so every box a child can drag is cut whole.
inline constexpr int kSelectionReach = 350;
inline constexpr int kBlockBufferCapacity = 8010;
using BlockBufferWords = std::array<int16_t, kBlockBufferCapacity>;
BlockBufferWords& BlockBuffer();

// --- Steps the loops share -----------------------------------------------------------------
// Page 0 active and shown, cleared, the undo page on it.
void EnterCanvas();
// Black plus-shaped outline with magenta arms; the pixel at the point itself is left alone.
void DrawCrosshair(Point at);
// Wipes cursor and rubber band by the picture page when the pointer moved; `last` follows.
void EraseIfMoved(Point at, Point& last);
// The undo page back on the screen and the picture page, with its two tones.
void UndoStroke();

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
};

// The two loops, from the button press to the way back to the main screen.
void RunRubberBandTool(const RubberBandTool& tool);
void RunStampingTool(const StampingTool& tool);

// --- Pieces of the painting tools ------------------------------------------------------------
// The brush's second colour: the other half of the palette, 0 with 8, ..., 7 with 15.
int ContrastColour(int colour);

// The fill's queue of seeds, written in order and never reused within a fill. The first 8000
// go in the two arrays of 8001; a larger region spills over into the second pair. Apart from
// the first, every seed is stored by a span as it is painted, one for each run of target
// pixels it touches in the row above or below; those runs are apart, so a span of n pixels
// stores at most n + 1 seeds, two for each of its pixels at most. A pixel is painted once, so
// no fill stores more than twice the page's pixels and one, and the two stores hold that many.
struct FillStack {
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
FillStack& TheFillStack();

// Recolours with CurrentColour the region of the active page's pixel at `at`, connected
// through left, right, up and down neighbours.
void SeedFill(Point at);

}  // namespace tools
