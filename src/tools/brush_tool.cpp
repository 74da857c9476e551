// The brush: one of twelve shapes stamped at the pointer on every held iteration and committed
// at once, so a stroke is a trail of stamps; shape 12 joins them into a freehand line.
#include <array>
#include <optional>
#include <string>

#include "core/text.h"
#include "display/display.h"
#include "input/input.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace tools {


namespace {

using display::LineKind;

constexpr Point At(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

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
    display::DrawLine(At(at.x + b.x0, at.y + b.y0), At(at.x + b.x1, at.y + b.y1), c,
                      std::nullopt, LineKind::FilledBox);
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

}  // namespace

int ContrastColour(int colour) { return colour > 7 ? colour - 8 : colour + 8; }

// The stamping iteration written out: the brush needs its previous point set when a stroke
// starts and the pointer range set after the canvas is up.
void BrushTool() {
  Brush brush;  // the colours are fixed for the whole tool loop
  brush.colour = shell::State().currentColour;
  brush.contrast = ContrastColour(brush.colour);
  shell::BeginButtonAction(shell::Control::Brush);
  bool strokeActive = false;
  Point last;
  EnterCanvas();
  input::LimitPointer(0, 0, 199, 319);
  for (;;) {
    const input::PointerReading r = input::ReadPointer();
    const Point at{r.x, r.y};
    const bool left = r.left != 0;
    const bool right = r.right != 0;
    if (left && !right) {
      if (!strokeActive) {
        strokeActive = true;
        display::CopyPage(kPicturePage, kUndoPage);
        brush.previous = at;
      }
      display::CopyPage(kPicturePage, kDisplayPage);
      Stamp(shell::State().brushShape, at, brush);
      brush.previous = at;
      display::CopyPage(kDisplayPage, kPicturePage);
    }
    if (!left && !right) strokeActive = false;
    DrawCrosshair(at);
    EraseIfMoved(at, last);
    if (left && right) {
      UndoStroke();
      continue;  // the right button of an undo does not end the loop
    }
    if (right) break;
  }
  shell::ReturnToMainScreen();
}

}  // namespace tools
