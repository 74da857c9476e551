#pragma once
// Where things lie on the main screen: the button boxes, the click regions in the order the
// main loop tries them, the pickers' pixel values, the status marks and the name field.
// The main screen is drawn from these tables and clicks are sorted with the same ones.
#include <array>
#include <cstdint>
#include <string_view>

#include "display/display.h"

namespace shell {

// A rectangle of screen pixels, both corners included.
struct ButtonBox {
  int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  constexpr bool Contains(int x, int y) const {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
  }
  bool operator==(const ButtonBox&) const = default;
};

// The parts of the main screen a click can land on. The seventeen buttons come first, in the
// order of kButtonBoxes; the twelve tool buttons among them row by row as the grid lies.
enum class Control : uint8_t {
  Line, Brush, CutAndStamp,
  Rectangle, FilledRectangle, Eraser,
  Ellipse, FilledEllipse, ColourEraser,
  Spray, Fill, Text,
  Save, Load, New, Clear, Quit,
  Palette, NameField, PenSizePicker, BrushShapePicker,
};

inline constexpr int kToolButtonCount = 12;
inline constexpr int kToolColumns = 3;
inline constexpr int kButtonCount = 17;

inline constexpr std::array<ButtonBox, kButtonCount> kButtonBoxes = {{
    {168, 9, 211, 45},    // line
    {218, 9, 261, 45},    // brush
    {268, 9, 311, 45},    // cut-and-stamp
    {168, 51, 211, 87},   // rectangle
    {218, 51, 261, 87},   // filled rectangle
    {268, 51, 311, 87},   // eraser
    {168, 93, 211, 129},  // ellipse
    {218, 93, 261, 129},  // filled ellipse
    {268, 93, 311, 129},  // colour eraser
    {168, 135, 211, 171}, // spray
    {218, 135, 261, 171}, // fill
    {268, 135, 311, 171}, // text
    {31, 47, 120, 56},    // SAVE
    {31, 63, 120, 72},    // LOAD
    {31, 79, 120, 88},    // NEW
    {31, 95, 120, 104},   // CLEAR
    {31, 111, 120, 120},  // QUIT
}};

constexpr const ButtonBox& BoxOf(Control button) {
  return kButtonBoxes[static_cast<int>(button)];
}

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
inline constexpr std::array<ClickRegion, 21> kClickRegions = {{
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
}};

// The pickers read the colour under the pointer: each sample has a colour of its own.
struct PickerValue {
  int16_t pixel;
  int16_t setting;
};

inline constexpr std::array<PickerValue, 6> kPenSizeValues = {{
    {14, 0}, {10, 1}, {11, 2}, {9, 3}, {13, 4}, {12, 5},
}};

inline constexpr std::array<PickerValue, 12> kBrushShapeValues = {{
    {14, 1}, {10, 2}, {11, 3}, {9, 4}, {13, 5}, {12, 6},
    {6, 7}, {2, 8}, {3, 9}, {1, 10}, {5, 11}, {4, 12},
}};

// The one-pixel sample is too small to hit, so the grey right round it picks it as well.
inline constexpr PickerValue kBrushDotSurroundValue = {7, 12};
inline constexpr ButtonBox kBrushDotSurround = {147, 167, 149, 169};

// Status marks: a small black arrow head pointing down at its tip.
inline constexpr std::string_view kMarkMacro = "C0H2R4G2U";

// Tips of the marks, by PenSize 0-5 and by BrushShape 1-12 (index BrushShape - 1).
inline constexpr std::array<display::Point, 6> kPenSizeMarks = {{
    {10, 135}, {16, 135}, {24, 135}, {32, 135}, {42, 135}, {52, 135},
}};
inline constexpr std::array<display::Point, 12> kBrushShapeMarks = {{
    {78, 135}, {93, 135}, {104, 135}, {120, 135}, {136, 135}, {148, 135},
    {78, 162}, {93, 162}, {106, 162}, {120, 162}, {133, 162}, {148, 162},
}};

// Strips that are cleared to the desk grey before the marks are drawn again.
inline constexpr ButtonBox kPenSizeMarkStrip = {7, 130, 55, 135};
inline constexpr std::array<ButtonBox, 2> kBrushShapeMarkStrips = {{
    {70, 130, 155, 135},
    {70, 157, 155, 162},
}};

// Inside the colour well's sunken frame.
inline constexpr ButtonBox kColourWell = {4, 181, 22, 195};

// The name field: its label row and the row the picture's name shows in.
struct TextCell {
  int row;
  int column;
};
inline constexpr TextCell kNameLabelCell = {2, 2};
inline constexpr TextCell kNameRowCell = {4, 2};
inline constexpr TextCell kNameTextCell = {4, 3};
inline constexpr std::string_view kNameLabel = " CURRENT PICTURE: ";
inline constexpr std::string_view kNameRowBlank = "                  ";
static_assert(kNameRowBlank.size() == 18);

}  // namespace shell
