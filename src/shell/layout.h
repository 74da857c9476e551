#pragma once
// Where things lie on the main screen: the tool buttons with their icons, the command buttons,
// the click regions in the order the main loop tries them, the pickers' pixel values, the
// status marks and the name field.
// The main screen is drawn from these tables and clicks are sorted with the same ones.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "display/display.h"
#include "shell/drawing_steps.h"

namespace shell {

// A rectangle of screen pixels, both corners included.
struct ButtonBox {
  int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  constexpr bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  bool operator==(const ButtonBox&) const = default;
};

// The parts of the main screen a click can land on. The buttons come first, in the order of
// kButtonBoxes: the tool buttons row by row as the grid lies, then the commands.
// clang-format off
enum class Control : uint8_t {
  Line, Brush, CutAndStamp,
  Rectangle, FilledRectangle, Eraser,
  Ellipse, FilledEllipse, ColourEraser,
  Spray, Fill, Text,
  Save, Load, New, Clear, Quit,
  Palette, NameField, PenSizePicker, BrushShapePicker,
};
// clang-format on

inline constexpr int kDeskColour = 7;
// Labels, names and messages: this colour on black cells.
inline constexpr int kTextColour = 9;

// --- The tool buttons ----------------------------------------------------------------------
// Each icon lies inside its own button, so the icons may be drawn in any order.
namespace icons {
using namespace steps;

// a light green diagonal
inline constexpr DrawStep kLine[] = {Line(173, 14, 205, 41, 10)};
// the upper half of one blue circle and the lower half of the next
inline constexpr DrawStep kBrush[] = {
    Ellipse(230, 27, 9, 9, 1.0f),
    Ellipse(249, 27, 9, 9, 1.0f),
    FilledBox(221, 28, 239, 36, kDeskColour),
    FilledBox(240, 18, 258, 27, kDeskColour),
};
// a white hand outlined in dark grey
inline constexpr DrawStep kCutAndStamp[] = {
    Pen(282, 30, "C8U6ERFD3U8ERFD5U6ERFD6U5ERFD6U4R2FD8GDGD2GL8HUH3BR3P15,8"),
};
inline constexpr DrawStep kRectangle[] = {BoxOutline(173, 57, 205, 80, 13)};
inline constexpr DrawStep kFilledRectangle[] = {FilledBox(223, 57, 255, 80, 12)};
// Three stripes from `top`, a notch of desk grey in them, a black-yellow-black square.
constexpr std::array<DrawStep, 7> EraserIcon(int top, int notchTop, int notchBottom,
                                             int squareTop) {
  return {{
      FilledBox(275, top, 303, top + 5, 12),
      FilledBox(275, top + 6, 303, top + 11, 9),
      FilledBox(275, top + 12, 303, top + 17, 10),
      FilledBox(285, notchTop, 293, notchBottom, kDeskColour),
      BoxOutline(284, squareTop, 294, squareTop + 9, 0),
      BoxOutline(285, squareTop + 1, 293, squareTop + 8, 14),
      BoxOutline(286, squareTop + 2, 292, squareTop + 7, 0),
  }};
}
// the notch from the top through the stripes, the square over them
inline constexpr auto kEraser = EraserIcon(59, 59, 73, 72);
inline constexpr DrawStep kEllipse[] = {Ellipse(189, 111, 14, 14)};
inline constexpr DrawStep kFilledEllipse[] = {Ellipse(239, 111, 14, 11), Fill(239, 111, 11, 11)};
// the notch only in the middle stripe, the square lower down
inline constexpr auto kColourEraser = EraserIcon(101, 107, 112, 114);
// a cloud of dark blue dots
inline constexpr DrawStep kSpray[] = {
    Dot(185, 153, 1), Dot(186, 155, 1), Dot(187, 150, 1), Dot(188, 157, 1), Dot(189, 154, 1),
    Dot(190, 156, 1), Dot(191, 149, 1), Dot(192, 157, 1), Dot(193, 151, 1), Dot(194, 154, 1),
    Dot(191, 153, 1), Dot(192, 155, 1), Dot(190, 151, 1), Dot(187, 152, 1),
};
// a tipped white pail with a magenta drip
inline constexpr DrawStep kFill[] = {
    Pen(229, 155, "C15E10F8G10H8R3C0R1P15,15C15R5U5R3C8H6"),
    Pen(246, 151, "C13F2D3R1D4L1DULU6RD5"),
};
// the captured "A" with its shadow, both four colours down
inline constexpr DrawStep kText[] = {Glyph(286, 150, "A", 4)};

}  // namespace icons

// What the main screen shows of a tool: its button and the icon drawn in it. The routine a
// button starts is joined to it above the shell, in tools::kTools, so the shell never links
// the tools.
struct ToolButton {
  Control control;
  ButtonBox box;
  std::span<const DrawStep> icon;
};

// In the order of Control.
inline constexpr auto kToolButtons = std::to_array<ToolButton>({
    {Control::Line, {168, 9, 211, 45}, icons::kLine},
    {Control::Brush, {218, 9, 261, 45}, icons::kBrush},
    {Control::CutAndStamp, {268, 9, 311, 45}, icons::kCutAndStamp},
    {Control::Rectangle, {168, 51, 211, 87}, icons::kRectangle},
    {Control::FilledRectangle, {218, 51, 261, 87}, icons::kFilledRectangle},
    {Control::Eraser, {268, 51, 311, 87}, icons::kEraser},
    {Control::Ellipse, {168, 93, 211, 129}, icons::kEllipse},
    {Control::FilledEllipse, {218, 93, 261, 129}, icons::kFilledEllipse},
    {Control::ColourEraser, {268, 93, 311, 129}, icons::kColourEraser},
    {Control::Spray, {168, 135, 211, 171}, icons::kSpray},
    {Control::Fill, {218, 135, 261, 171}, icons::kFill},
    {Control::Text, {268, 135, 311, 171}, icons::kText},
});

inline constexpr int kToolButtonCount = static_cast<int>(kToolButtons.size());

// SAVE, LOAD, NEW, CLEAR, QUIT: the commands' buttons, after the tools'.
inline constexpr auto kCommandBoxes = std::to_array<ButtonBox>({
    {31, 47, 120, 56},
    {31, 63, 120, 72},
    {31, 79, 120, 88},
    {31, 95, 120, 104},
    {31, 111, 120, 120},
});

inline constexpr int kButtonCount = kToolButtonCount + static_cast<int>(kCommandBoxes.size());

inline constexpr std::array<ButtonBox, kButtonCount> kButtonBoxes = [] {
  std::array<ButtonBox, kButtonCount> boxes{};
  for (int i = 0; i < kToolButtonCount; ++i) boxes[i] = kToolButtons[i].box;
  for (size_t i = 0; i < kCommandBoxes.size(); ++i) boxes[kToolButtonCount + i] = kCommandBoxes[i];
  return boxes;
}();

constexpr bool ToolButtonsInControlOrder() {
  for (int i = 0; i < kToolButtonCount; ++i)
    if (static_cast<int>(kToolButtons[i].control) != i) return false;
  return static_cast<int>(Control::Save) == kToolButtonCount;
}
static_assert(ToolButtonsInControlOrder());

constexpr const ButtonBox& BoxOf(Control button) { return kButtonBoxes[static_cast<int>(button)]; }

// Sunken panels and frames that are click regions or hold the status marks.
inline constexpr ButtonBox kPaletteFrame = {27, 180, 316, 196};
inline constexpr ButtonBox kColourWellFrame = {3, 180, 23, 196};
inline constexpr ButtonBox kNameLabelFrame = {7, 7, 152, 16};
inline constexpr ButtonBox kNameFrame = {7, 23, 152, 32};
inline constexpr ButtonBox kPenSizePanel = {3, 127, 63, 176};
inline constexpr ButtonBox kBrushShapePanel = {68, 127, 157, 176};

// The swatches show below the palette frame's white top edge, which covers their first row.
inline constexpr ButtonBox kPaletteSwatches = {28, 181, 315, 195};

struct ClickRegion {
  Control control;
  ButtonBox bounds;
};

// Tried in this order; the first that holds the point wins. A button's region is its box.
inline constexpr auto kClickRegions = std::to_array<ClickRegion>({
    {Control::Palette, kPaletteSwatches},
    {Control::Line, BoxOf(Control::Line)},
    {Control::Rectangle, BoxOf(Control::Rectangle)},
    {Control::Ellipse, BoxOf(Control::Ellipse)},
    {Control::FilledRectangle, BoxOf(Control::FilledRectangle)},
    {Control::FilledEllipse, BoxOf(Control::FilledEllipse)},
    {Control::Spray, BoxOf(Control::Spray)},
    {Control::Fill, BoxOf(Control::Fill)},
    {Control::Brush, BoxOf(Control::Brush)},
    {Control::Quit, BoxOf(Control::Quit)},
    {Control::Save, BoxOf(Control::Save)},
    {Control::Load, BoxOf(Control::Load)},
    {Control::Eraser, BoxOf(Control::Eraser)},
    {Control::ColourEraser, BoxOf(Control::ColourEraser)},
    {Control::Clear, BoxOf(Control::Clear)},
    {Control::NameField, kNameFrame},
    {Control::New, BoxOf(Control::New)},
    {Control::PenSizePicker, kPenSizePanel},
    {Control::BrushShapePicker, kBrushShapePanel},
    {Control::Text, BoxOf(Control::Text)},
    {Control::CutAndStamp, BoxOf(Control::CutAndStamp)},
});

// The pickers read the colour under the pointer: each sample has a colour of its own.
struct PickerValue {
  int16_t pixel;
  int16_t setting;
};

// clang-format off
inline constexpr std::array<PickerValue, 6> kPenSizeValues = {{
    {14, 0}, {10, 1}, {11, 2}, {9, 3}, {13, 4}, {12, 5},
}};
// clang-format on

// clang-format off
inline constexpr std::array<PickerValue, 12> kBrushShapeValues = {{
    {14, 1}, {10, 2}, {11, 3}, {9, 4}, {13, 5}, {12, 6},
    {6, 7}, {2, 8}, {3, 9}, {1, 10}, {5, 11}, {4, 12},
}};
// clang-format on

// The one-pixel sample is too small to hit, so the grey right round it picks it as well.
inline constexpr PickerValue kBrushDotSurroundValue = {7, 12};
inline constexpr ButtonBox kBrushDotSurround = {147, 167, 149, 169};

// Status marks: a small black arrow head pointing down at its tip.
inline constexpr std::string_view kMarkMacro = "C0H2R4G2U";

// Tips of the marks, by PenSize 0-5 and by BrushShape 1-12 (index BrushShape - 1).
// clang-format off
inline constexpr std::array<display::Point, 6> kPenSizeMarks = {{
    {10, 135}, {16, 135}, {24, 135}, {32, 135}, {42, 135}, {52, 135},
}};
// clang-format on
// clang-format off
inline constexpr std::array<display::Point, 12> kBrushShapeMarks = {{
    {78, 135}, {93, 135}, {104, 135}, {120, 135}, {136, 135}, {148, 135},
    {78, 162}, {93, 162}, {106, 162}, {120, 162}, {133, 162}, {148, 162},
}};
// clang-format on

// Strips that are cleared to the desk grey before the marks are drawn again.
inline constexpr ButtonBox kPenSizeMarkStrip = {7, 130, 55, 135};
inline constexpr std::array<ButtonBox, 2> kBrushShapeMarkStrips = {{
    {70, 130, 155, 135},
    {70, 157, 155, 162},
}};

// Inside the colour well's sunken frame.
inline constexpr ButtonBox kColourWell = {4, 181, 22, 195};

// The name field: its label row and the row the picture's name shows in.
inline constexpr TextCell kNameLabelCell = {2, 2};
inline constexpr TextCell kNameRowCell = {4, 2};
inline constexpr TextCell kNameTextCell = {4, 3};
inline constexpr std::string_view kNameLabel = " CURRENT PICTURE: ";
inline constexpr std::string_view kNameRowBlank = "                  ";
static_assert(kNameRowBlank.size() == 18);

}  // namespace shell
