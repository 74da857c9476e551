// The brush: one of twelve shapes stamped at the pointer on every held iteration and committed
// at once, so a stroke is a trail of stamps; shape 12 joins them into a freehand line.
#include <array>
#include <optional>
#include <string>

#include "core/text.h"
#include "display/display.h"
#include "shell/shell.h"
#include "tools/tool_loop.h"
#include "tools/tools.h"

namespace tools {

namespace {

using display::LineKind;

// What the stamps need besides the pointer: the colours and the previous stamp's position.
struct Brush {
  int colour = 0;
  int contrast = 0;
  Point previous;
};

struct BoxStamp {
  int x0, y0, x1, y1;  // offsets from the pointer; the small ones reach further left
};

struct DiscStamp {
  float radius;
  std::optional<float> aspect;  // none: the screen's own, so the big disc is flatter
};

// A triangle: its macro starts at the left end of the base.
struct TriangleStamp {
  int startX, startY;
  const char* shape;
};

struct Line {
  int x0, y0, x1, y1;
};

constexpr std::array<BoxStamp, 3> kBoxes = {{{-6, -5, 6, 5}, {-5, -4, 4, 4}, {-4, -3, 3, 3}}};

const std::array<DiscStamp, 3> kDiscs = {{{7, std::nullopt}, {5, 1.0f}, {3, 1.0f}}};

constexpr std::array<TriangleStamp, 3> kTriangles = {{
    {-6, 3, "R12H6G6R6BUNL5NR5UNL4NR4UNL3NR3UNL2NR2UNLNR"},
    {-5, 2, "R10H5G5R5BUNL4NR4UNL3NR3UNL2NR2UNLNR"},
    {-4, 2, "R8H4G4R4BUNL3NR3UNL2NR2UNLNR"},
}};

// The slanted nib, three lines side by side, and the flat nib, two rows.
constexpr std::array<Line, 3> kSlantedNib = {{{-3, -3, 3, 3}, {-2, -3, 4, 3}, {-1, -3, 5, 3}}};
constexpr std::array<Line, 2> kFlatNib = {{{-5, 0, 5, 0}, {-5, -1, 5, -1}}};

template <size_t N>
void DrawLines(const std::array<Line, N>& lines, Point at, int colour) {
  for (const Line& l : lines)
    display::DrawLine(At(at.x + l.x0, at.y + l.y0), At(at.x + l.x1, at.y + l.y1), colour,
                      std::nullopt, LineKind::Line);
}

// The contrast pass first: its fill wipes whatever of the brush's own colour lies inside, which
// would otherwise stop the second fill short.
void StampDisc(const DiscStamp& disc, Point at, const Brush& brush) {
  for (int colour : {brush.contrast, brush.colour}) {
    display::DrawEllipse(at, disc.radius, colour, disc.aspect);
    display::BoundaryFill(at, colour, colour);
  }
}

void Stamp(int shape, Point at, const Brush& brush) {
  const int c = brush.colour;
  if (shape >= 1 && shape <= 3) {
    const BoxStamp& b = kBoxes[shape - 1];
    display::DrawLine(At(at.x + b.x0, at.y + b.y0), At(at.x + b.x1, at.y + b.y1), c, std::nullopt,
                      LineKind::FilledBox);
  } else if (shape >= 4 && shape <= 6) {
    StampDisc(kDiscs[shape - 4], at, brush);
  } else if (shape >= 7 && shape <= 9) {
    const TriangleStamp& t = kTriangles[shape - 7];
    // The pixel only places the macro's pen; the first stroke paints it over in c.
    display::SetPixel(At(at.x + t.startX, at.y + t.startY));
    display::RunShapeMacro("C" + core::NumberText(c) + t.shape);
  } else if (shape == 10) {
    DrawLines(kSlantedNib, at, c);
  } else if (shape == 11) {
    DrawLines(kFlatNib, at, c);
  } else if (shape == 12) {
    display::DrawLine(brush.previous, at, c, std::nullopt, LineKind::Line);
  }
}

// A stamping loop whose stamps remember where the last one went, for shape 12's line.
struct BrushLoop {
  static constexpr auto kSteps = kStampingSteps;
  bool WalksStrokes() const { return true; }
  Brush brush;

  // The pointer range is set again once the canvas is up.
  void OnCanvas() { LimitPointerToScreen(); }
  void StrokeStarts(const LoopState& s) { brush.previous = s.at; }
  void Stamp(Point at) {
    tools::Stamp(shell::State().brushShape, at, brush);
    brush.previous = at;
  }
  void Cursor(Point at) { DrawCrosshair(at); }
};

}  // namespace

int ContrastColour(int colour) { return colour > 7 ? colour - 8 : colour + 8; }

void BrushTool() {
  BrushLoop loop;  // the colours are fixed for the whole tool loop
  loop.brush.colour = shell::State().currentColour;
  loop.brush.contrast = ContrastColour(loop.brush.colour);
  RunOnCanvas(shell::Control::Brush, loop);
}

}  // namespace tools
