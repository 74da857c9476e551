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
using namespace steps;

constexpr DrawStep Raised(const ButtonBox& box) {
  return MakeStep(DrawOp::RaisedBevel, P(box.x0, box.y0), P(box.x1, box.y1));
}
constexpr DrawStep Sunken(const ButtonBox& box) {
  return MakeStep(DrawOp::SunkenBevel, P(box.x0, box.y0), P(box.x1, box.y1));
}

// The captured glyph with its shadow, each pixel `down` colours lower; blank until the glyphs
// are captured.
void DrawGlyph(Point corner, std::string_view character, int down) {
  const auto& glyph = State().glyphTable[GlyphSlot(static_cast<unsigned char>(character[0]))];
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x) {
      const int v = glyph[x][y];
      if (v != 0) display::SetPixel(P(corner.x + x, corner.y + y), v - down);
    }
  }
}

void Draw(const DrawStep& s) {
  using display::LineKind;
  const ButtonBox box{s.a.x, s.a.y, s.b.x, s.b.y};
  switch (s.op) {
    case DrawOp::FilledBox:
      display::DrawLine(s.a, s.b, s.colour, std::nullopt, LineKind::FilledBox);
      break;
    case DrawOp::BoxOutline:
      display::DrawLine(s.a, s.b, s.colour, std::nullopt, LineKind::Box);
      break;
    case DrawOp::Line:
      display::DrawLine(s.a, s.b, s.colour, std::nullopt, LineKind::Line);
      break;
    case DrawOp::Ellipse:
      display::DrawEllipse(s.a, s.radius, s.colour, s.aspect);
      break;
    case DrawOp::Fill:
      display::BoundaryFill(s.a, s.colour, s.border);
      break;
    case DrawOp::Pen:
      display::SetPixel(s.a);
      display::RunShapeMacro(s.text);
      break;
    case DrawOp::Dot:
      display::SetPixel(s.a, s.colour);
      break;
    case DrawOp::RaisedBevel:
      DrawBevel(box, kBevelLight, kBevelShade);
      break;
    case DrawOp::SunkenBevel:
      DrawBevel(box, kBevelShade, kBevelLight);
      break;
    case DrawOp::TextColour:
      display::SetTextColour(s.colour);
      break;
    case DrawOp::Text:
      display::SetTextCursor(s.cell.row, s.cell.column);
      display::PrintText(s.text);
      break;
    case DrawOp::Glyph:
      DrawGlyph(s.a, s.text, s.colour);
      break;
  }
}

void Draw(std::span<const DrawStep> steps) {
  for (const DrawStep& s : steps) Draw(s);
}

constexpr DrawStep kDeskSteps[] = {
    FilledBox(0, 0, 319, 199, kDeskColour),
    Raised({0, 0, 319, 199}),
};

constexpr int kSwatchCount = 16;
constexpr ButtonBox SwatchBox(int i) {
  return {static_cast<int16_t>(28 + 18 * i), 180, static_cast<int16_t>(45 + 18 * i), 195};
}

constexpr DrawStep kPanelSteps[] = {
    Raised(kPaletteFrame),  // its white top edge covers the swatches' first row
    Sunken(kColourWellFrame),   Sunken({3, 4, 157, 123}),  // name field and commands
    Sunken({163, 4, 316, 176}),                            // tool buttons
    Sunken(kPenSizePanel),      Sunken(kBrushShapePanel),
};

constexpr DrawStep kNameFieldSteps[] = {
    TextColour(kTextColour), Text(kNameLabelCell.row, kNameLabelCell.column, kNameLabel),
    Sunken(kNameLabelFrame), Text(kNameRowCell.row, kNameRowCell.column, kNameRowBlank),
    Sunken(kNameFrame),
};

struct CommandLabel {
  Control button;
  TextCell cell;
  std::string_view text;  // eleven characters: exactly the inside of the button
};

constexpr CommandLabel kCommandLabels[] = {
    {Control::Save, {7, 5}, "  S A V E  "},  {Control::Load, {9, 5}, "  L O A D  "},
    {Control::New, {11, 5}, "  N  E  W  "},  {Control::Clear, {13, 5}, " C L E A R "},
    {Control::Quit, {15, 5}, "  Q U I T  "},
};

// Six bars, one for each PenSize, each in the colour the picker maps to it.
constexpr DrawStep kPenSizeSamples[] = {
    Line(10, 140, 10, 171, 14),      BoxOutline(16, 140, 17, 171, 10),
    FilledBox(23, 140, 25, 171, 11), FilledBox(31, 140, 34, 171, 9),
    FilledBox(40, 140, 44, 171, 13), FilledBox(50, 140, 55, 171, 12),
};

// Twelve samples, one for each BrushShape, each in the colour the picker maps to it.
constexpr DrawStep kBrushShapeSamples[] = {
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
constexpr DrawStep kMessagePanelSteps[] = {
    FilledBox(2, 84, 317, 115, kDeskColour),
    Raised({2, 84, 317, 115}),
    // The change of page pair has set the text colour back to 15.
    TextColour(kTextColour),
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
    display::DrawLine(P(s.x0, s.y0), P(s.x1, s.y1), i, std::nullopt, display::LineKind::FilledBox);
  }
  Draw(kPanelSteps);
  for (const ToolButton& button : kToolButtons) DrawBevel(button.box, kBevelLight, kBevelShade);

  Draw(kNameFieldSteps);

  for (const CommandLabel& label : kCommandLabels) {
    display::SetTextCursor(label.cell.row, label.cell.column);
    display::PrintText(label.text);
  }
  for (const CommandLabel& label : kCommandLabels)
    DrawBevel(BoxOf(label.button), kBevelLight, kBevelShade);

  for (const ToolButton& button : kToolButtons) Draw(button.icon);
  Draw(kPenSizeSamples);
  Draw(kBrushShapeSamples);

  display::CopyPage(kToolbarPage, kDisplayPage);

  display::ChooseScreenPages(kMessagePage, kDisplayPage);
  display::CopyPage(kToolbarPage, kMessagePage);
  Draw(kMessagePanelSteps);
}

}  // namespace shell
