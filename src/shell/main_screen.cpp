// The main screen, drawn once on the toolbar page, and the message page made from a copy of it.
// Everything is a table of drawing steps walked in order; later steps cover earlier ones.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "display/display.h"
#include "shell/layout.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace shell {

namespace {

using display::Point;


constexpr int kDesk = 7;
constexpr int kLabelColour = 9;

enum class Op : uint8_t {
  FilledBox, BoxOutline, Line, Ellipse, Fill, Pen, Dot, RaisedBevel, SunkenBevel, TextColour,
  Text,
};

// One drawing call. `a` and `b` are the corners or ends; `a` alone is a centre, a fill's
// start, the pen or a dot.
struct Step {
  Op op = Op::FilledBox;
  Point a{};
  Point b{};
  TextCell cell{};
  int colour = 0;
  int border = 0;
  float radius = 0;
  std::optional<float> aspect;
  std::string_view text;
};

constexpr Point P(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

constexpr Step MakeStep(Op op, Point a = {}, Point b = {}, int colour = 0) {
  Step s{};
  s.op = op;
  s.a = a;
  s.b = b;
  s.colour = colour;
  return s;
}

constexpr Step FilledBox(int x0, int y0, int x1, int y1, int k) {
  return MakeStep(Op::FilledBox, P(x0, y0), P(x1, y1), k);
}
constexpr Step BoxOutline(int x0, int y0, int x1, int y1, int k) {
  return MakeStep(Op::BoxOutline, P(x0, y0), P(x1, y1), k);
}
constexpr Step Line(int x0, int y0, int x1, int y1, int k) {
  return MakeStep(Op::Line, P(x0, y0), P(x1, y1), k);
}
// Without an aspect the mode's own, which makes circles look round on the old screens.
constexpr Step Ellipse(int x, int y, int r, int k, std::optional<float> aspect = std::nullopt) {
  Step s = MakeStep(Op::Ellipse, P(x, y), {}, k);
  s.radius = static_cast<float>(r);
  s.aspect = aspect;
  return s;
}
constexpr Step Fill(int x, int y, int paint, int border) {
  Step s = MakeStep(Op::Fill, P(x, y), {}, paint);
  s.border = border;
  return s;
}
// The pen is placed by setting its pixel in the default colour; the macro's first stroke
// starts there and covers it.
constexpr Step Pen(int x, int y, std::string_view macro) {
  Step s = MakeStep(Op::Pen, P(x, y));
  s.text = macro;
  return s;
}
constexpr Step Dot(int x, int y, int k) { return MakeStep(Op::Dot, P(x, y), {}, k); }
constexpr Step Raised(const ButtonBox& box) {
  return MakeStep(Op::RaisedBevel, P(box.x0, box.y0), P(box.x1, box.y1));
}
constexpr Step Sunken(const ButtonBox& box) {
  return MakeStep(Op::SunkenBevel, P(box.x0, box.y0), P(box.x1, box.y1));
}
constexpr Step TextColour(int k) { return MakeStep(Op::TextColour, {}, {}, k); }
constexpr Step Text(int row, int column, std::string_view text) {
  Step s = MakeStep(Op::Text);
  s.cell = {row, column};
  s.text = text;
  return s;
}

void DrawStep(const Step& s) {
  using display::LineKind;
  const ButtonBox box{s.a.x, s.a.y, s.b.x, s.b.y};
  switch (s.op) {
    case Op::FilledBox:
      display::DrawLine(s.a, s.b, s.colour, std::nullopt, LineKind::FilledBox);
      break;
    case Op::BoxOutline:
      display::DrawLine(s.a, s.b, s.colour, std::nullopt, LineKind::Box);
      break;
    case Op::Line:
      display::DrawLine(s.a, s.b, s.colour, std::nullopt, LineKind::Line);
      break;
    case Op::Ellipse:
      display::DrawEllipse(s.a, s.radius, s.colour, s.aspect);
      break;
    case Op::Fill:
      display::BoundaryFill(s.a, s.colour, s.border);
      break;
    case Op::Pen:
      display::SetPixel(s.a);
      display::RunShapeMacro(s.text);
      break;
    case Op::Dot:
      display::SetPixel(s.a, s.colour);
      break;
    case Op::RaisedBevel:
      DrawBevel(box, kBevelLight, kBevelShade);
      break;
    case Op::SunkenBevel:
      DrawBevel(box, kBevelShade, kBevelLight);
      break;
    case Op::TextColour:
      display::SetTextColour(s.colour);
      break;
    case Op::Text:
      display::SetTextCursor(s.cell.row, s.cell.column);
      display::PrintText(s.text);
      break;
  }
}

void Draw(std::span<const Step> steps) {
  for (const Step& s : steps) DrawStep(s);
}

constexpr Step kDeskSteps[] = {
    FilledBox(0, 0, 319, 199, kDesk),
    Raised({0, 0, 319, 199}),
};

constexpr int kSwatchCount = 16;
constexpr ButtonBox SwatchBox(int i) {
  return {static_cast<int16_t>(28 + 18 * i), 180, static_cast<int16_t>(45 + 18 * i), 195};
}

constexpr Step kPanelSteps[] = {
    Raised(kPaletteFrame),  // its white top edge covers the swatches' first row
    Sunken(kColourWellFrame),
    Sunken({3, 4, 157, 123}),    // name field and commands
    Sunken({163, 4, 316, 176}),  // tool buttons
    Sunken(kPenSizePanel),
    Sunken(kBrushShapePanel),
};

constexpr Step kNameFieldSteps[] = {
    TextColour(kLabelColour),
    Text(kNameLabelCell.row, kNameLabelCell.column, kNameLabel),
    Sunken(kNameLabelFrame),
    Text(kNameRowCell.row, kNameRowCell.column, kNameRowBlank),
    Sunken(kNameFrame),
};

struct CommandLabel {
  Control button;
  TextCell cell;
  std::string_view text;  // eleven characters: exactly the inside of the button
};

constexpr CommandLabel kCommandLabels[] = {
    {Control::Save, {7, 5}, "  S A V E  "},
    {Control::Load, {9, 5}, "  L O A D  "},
    {Control::New, {11, 5}, "  N  E  W  "},
    {Control::Clear, {13, 5}, " C L E A R "},
    {Control::Quit, {15, 5}, "  Q U I T  "},
};

// The icons in their buttons, in drawing order. The text button's "A" follows them, drawn
// from the glyph table.
constexpr Step kIconSteps[] = {
    // line: a light green diagonal
    Line(173, 14, 205, 41, 10),
    // brush: the upper half of one blue circle and the lower half of the next
    Ellipse(230, 27, 9, 9, 1.0f),
    Ellipse(249, 27, 9, 9, 1.0f),
    FilledBox(221, 28, 239, 36, kDesk),
    FilledBox(240, 18, 258, 27, kDesk),
    // rectangle and filled rectangle
    BoxOutline(173, 57, 205, 80, 13),
    FilledBox(223, 57, 255, 80, 12),
    // ellipse and filled ellipse
    Ellipse(189, 111, 14, 14),
    Ellipse(239, 111, 14, 11),
    Fill(239, 111, 11, 11),
    // spray: a cloud of dark blue dots
    Dot(185, 153, 1), Dot(186, 155, 1), Dot(187, 150, 1), Dot(188, 157, 1), Dot(189, 154, 1),
    Dot(190, 156, 1), Dot(191, 149, 1), Dot(192, 157, 1), Dot(193, 151, 1), Dot(194, 154, 1),
    Dot(191, 153, 1), Dot(192, 155, 1), Dot(190, 151, 1), Dot(187, 152, 1),
    // fill: a tipped white pail with a magenta drip
    Pen(229, 155, "C15E10F8G10H8R3C0R1P15,15C15R5U5R3C8H6"),
    Pen(246, 151, "C13F2D3R1D4L1DULU6RD5"),
    // cut-and-stamp: a white hand outlined in dark grey
    Pen(282, 30, "C8U6ERFD3U8ERFD5U6ERFD6U5ERFD6U4R2FD8GDGD2GL8HUH3BR3P15,8"),
    // eraser: stripes with a notch from the top, a ringed square over them
    FilledBox(275, 59, 303, 64, 12),
    FilledBox(275, 65, 303, 70, 9),
    FilledBox(275, 71, 303, 76, 10),
    FilledBox(285, 59, 293, 73, kDesk),
    BoxOutline(284, 72, 294, 81, 0),
    BoxOutline(285, 73, 293, 80, 14),
    BoxOutline(286, 74, 292, 79, 0),
    // colour eraser: the same stripes with a gap in the middle one, the square lower down
    FilledBox(275, 101, 303, 106, 12),
    FilledBox(275, 107, 303, 112, 9),
    FilledBox(275, 113, 303, 118, 10),
    FilledBox(285, 107, 293, 112, kDesk),
    BoxOutline(284, 114, 294, 123, 0),
    BoxOutline(285, 115, 293, 122, 14),
    BoxOutline(286, 116, 292, 121, 0),
};

// The text button's icon: the captured "A" with its shadow, both four colours down.
constexpr Point kLetterIconCorner = {286, 150};
constexpr int kLetterIconShift = 4;

void DrawLetterIcon() {
  const auto& glyph = State().glyphTable[GlyphSlot('A')];
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x) {
      const int v = glyph[x][y];
      if (v != 0) {
        display::SetPixel(P(kLetterIconCorner.x + x, kLetterIconCorner.y + y),
                          v - kLetterIconShift);
      }
    }
  }
}

// Six bars, one for each PenSize, each in the colour the picker maps to it.
constexpr Step kPenSizeSamples[] = {
    Line(10, 140, 10, 171, 14),
    BoxOutline(16, 140, 17, 171, 10),
    FilledBox(23, 140, 25, 171, 11),
    FilledBox(31, 140, 34, 171, 9),
    FilledBox(40, 140, 44, 171, 13),
    FilledBox(50, 140, 55, 171, 12),
};

// Twelve samples, one for each BrushShape, each in the colour the picker maps to it.
constexpr Step kBrushShapeSamples[] = {
    FilledBox(72, 140, 84, 150, 14),
    FilledBox(88, 140, 97, 148, 10),
    FilledBox(101, 140, 108, 146, 11),
    Ellipse(120, 146, 7, 9),
    Fill(120, 146, 9, 9),
    Ellipse(136, 145, 5, 13, 1.0f),
    Fill(136, 145, 13, 13),
    Ellipse(148, 143, 3, 12, 1.0f),
    Fill(148, 143, 12, 12),
    Pen(72, 171, "C6R12H6G6R6BU2P6,6"),
    Pen(88, 170, "C2R10H5G5R5BU2P2,2"),
    Pen(102, 169, "C3R8H4G4R4BU2P3,3"),
    Line(115, 165, 121, 171, 1),
    Line(116, 165, 122, 171, 1),
    Line(117, 165, 123, 171, 1),
    Line(128, 168, 138, 168, 5),
    Line(128, 167, 138, 167, 5),
    Dot(148, 168, 4),
};

constexpr std::string_view kMessageTitle = " ENTER YOUR MESSAGE ";
constexpr std::string_view kMessageEntryBlank = "                                      ";
static_assert(kMessageEntryBlank.size() == 38);

// The text tool's entry screen, laid over the middle of the main screen.
constexpr Step kMessagePanelSteps[] = {
    FilledBox(2, 84, 317, 115, kDesk),
    Raised({2, 84, 317, 115}),
    // The change of page pair has set the text colour back to 15.
    TextColour(kLabelColour),
    Text(12, 10, kMessageTitle),
    Text(14, 2, kMessageEntryBlank),
    Sunken({71, 87, 232, 96}),
    Sunken({7, 103, 312, 112}),
};

}  // namespace

void DrawMainScreen() {
  display::ChooseScreenPages(kToolbarPage, kDisplayPage);
  display::ClearPage();

  Draw(kDeskSteps);
  for (int i = 0; i < kSwatchCount; ++i) {
    const ButtonBox s = SwatchBox(i);
    display::DrawLine(P(s.x0, s.y0), P(s.x1, s.y1), i, std::nullopt,
                      display::LineKind::FilledBox);
  }
  Draw(kPanelSteps);
  for (int i = 0; i < kToolButtonCount; ++i)
    DrawBevel(kButtonBoxes[i], kBevelLight, kBevelShade);

  Draw(kNameFieldSteps);

  for (const CommandLabel& label : kCommandLabels) {
    display::SetTextCursor(label.cell.row, label.cell.column);
    display::PrintText(label.text);
  }
  for (const CommandLabel& label : kCommandLabels)
    DrawBevel(BoxOf(label.button), kBevelLight, kBevelShade);

  Draw(kIconSteps);
  DrawLetterIcon();
  Draw(kPenSizeSamples);
  Draw(kBrushShapeSamples);

  display::CopyPage(kToolbarPage, kDisplayPage);

  display::ChooseScreenPages(kMessagePage, kDisplayPage);
  display::CopyPage(kToolbarPage, kMessagePage);
  Draw(kMessagePanelSteps);
}

}  // namespace shell
