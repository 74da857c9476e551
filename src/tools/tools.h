#pragma once
// The drawing tools: each takes over the screen as the canvas, polls the pointer in a loop of
// its own under a cursor of its own, and gives the main screen back on the right button.
// The loop is written once (tool_loop.cpp); each tool hands it its own answers.
#include <array>
#include <cstdint>

#include "display/display.h"
#include "shell/layout.h"

namespace tools {

using display::Point;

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

}  // namespace tools
