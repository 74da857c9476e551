#pragma once
// Where a test clicks a control of the main screen, taken from the shell's own layout tables:
// tests name the control and follow the layout wherever it moves. The end-to-end scripts get
// the same points as shell variables (tests/e2e/controls_sh.cpp writes them).
//
//   s.Click(controls::ControlPoint(shell::Control::Save));
//   s.Click(controls::SwatchPoint(4));
#include <array>
#include <string_view>
#include <utility>

#include "display/display.h"
#include "shell/layout.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace controls {

struct At {
  int x = 0;
  int y = 0;
  bool operator==(const At&) const = default;
};

// The names the scripts know the controls by, in the order of shell::Control.
inline constexpr auto kControlNames = std::to_array<std::pair<shell::Control, std::string_view>>({
    {shell::Control::Line, "LINE"},
    {shell::Control::Brush, "BRUSH"},
    {shell::Control::CutAndStamp, "CUT_AND_STAMP"},
    {shell::Control::Rectangle, "RECTANGLE"},
    {shell::Control::FilledRectangle, "FILLED_RECTANGLE"},
    {shell::Control::Eraser, "ERASER"},
    {shell::Control::Ellipse, "ELLIPSE"},
    {shell::Control::FilledEllipse, "FILLED_ELLIPSE"},
    {shell::Control::ColourEraser, "COLOUR_ERASER"},
    {shell::Control::Spray, "SPRAY"},
    {shell::Control::Fill, "FILL"},
    {shell::Control::Text, "TEXT"},
    {shell::Control::Save, "SAVE"},
    {shell::Control::Load, "LOAD"},
    {shell::Control::New, "NEW"},
    {shell::Control::Clear, "CLEAR"},
    {shell::Control::Quit, "QUIT"},
    {shell::Control::Palette, "PALETTE"},
    {shell::Control::NameField, "NAME_FIELD"},
    {shell::Control::PenSizePicker, "PEN_SIZE_PICKER"},
    {shell::Control::BrushShapePicker, "BRUSH_SHAPE_PICKER"},
});

// Each name at its control's place, and every control a click can land on named.
constexpr bool EveryControlNamed() {
  for (size_t i = 0; i < kControlNames.size(); ++i)
    if (static_cast<size_t>(kControlNames[i].first) != i) return false;
  for (const shell::ClickRegion& region : shell::kClickRegions)
    if (static_cast<size_t>(region.control) >= kControlNames.size()) return false;
  return true;
}
static_assert(EveryControlNamed());

// The control's click region; {0, 0, 0, 0} for one without.
constexpr shell::ButtonBox RegionOf(shell::Control control) {
  for (const shell::ClickRegion& region : shell::kClickRegions)
    if (region.control == control) return region.bounds;
  return {};
}

constexpr At Middle(const shell::ButtonBox& box) {
  return {(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
}

// The middle of the control's click region.
constexpr At ControlPoint(shell::Control control) { return Middle(RegionOf(control)); }

// The palette holds one swatch for each colour, side by side across its frame.
inline constexpr int kSwatchCount = 16;
constexpr At SwatchPoint(int colour) {
  const shell::ButtonBox& all = shell::kPaletteSwatches;
  const int width = (all.x1 - all.x0 + 1) / kSwatchCount;
  const auto x0 = static_cast<int16_t>(all.x0 + width * colour);
  return Middle({x0, all.y0, static_cast<int16_t>(x0 + width - 1), all.y1});
}

// The first pixel straight under a picker's mark that picks `pixel`, on a main screen drawn
// for the purpose; the display is put back as it was, but the machine in use saw the drawing,
// so ask before a run (a Session's run starts on a machine of its own). {-1, -1} for none.
inline At SampleUnderMark(display::Point mark, const shell::ButtonBox& panel, int pixel) {
  const display::DisplayState kept = display::State();
  shell::DrawMainScreen();
  const display::Page& toolbar = display::State().pages[shell::page_roles::kToolbarPage];
  At at{-1, -1};
  for (int y = mark.y + 1; y <= panel.y1; ++y) {
    if (display::PixelAt(toolbar, mark.x, y) == pixel) {
      at = {mark.x, y};
      break;
    }
  }
  display::State() = kept;
  return at;
}

template <size_t N>
constexpr int PixelPicking(const std::array<shell::PickerValue, N>& values, int setting) {
  for (const shell::PickerValue& value : values)
    if (value.setting == setting) return value.pixel;
  return -1;
}

// A point on the sample of a pen size (0-5) or of a brush shape (1-12).
inline At PenSizePoint(int size) {
  return SampleUnderMark(shell::kPenSizeMarks[size], shell::kPenSizePanel,
                         PixelPicking(shell::kPenSizeValues, size));
}
inline At BrushShapePoint(int shape) {
  return SampleUnderMark(shell::kBrushShapeMarks[shape - 1], shell::kBrushShapePanel,
                         PixelPicking(shell::kBrushShapeValues, shape));
}

}  // namespace controls
