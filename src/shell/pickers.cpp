// The palette and the two pickers: each sample on the main screen is drawn in a colour of its
// own, so the pixel under the pointer tells which one was clicked.
#include <cstdint>
#include <optional>
#include <span>

#include "display/display.h"
#include "input/input.h"
#include "shell/layout.h"
#include "shell/shell.h"

namespace shell {

namespace {

std::optional<int16_t> SettingOf(std::span<const PickerValue> values, int pixel) {
  for (const PickerValue& value : values)
    if (value.pixel == pixel) return value.setting;
  return std::nullopt;
}

}  // namespace

// The pointer is hidden for every read so the pixel is the screen's, never the arrow's.

void PickColour(int16_t x, int16_t y) {
  input::HidePointer();
  State().currentColour = display::GetPixel(x, y);
  RefreshStatusPanel();
  input::ShowPointer();
}

void PickPenSize(int16_t x, int16_t y) {
  input::HidePointer();
  const int pixel = display::GetPixel(x, y);
  if (const auto size = SettingOf(kPenSizeValues, pixel)) State().penSize = *size;
  input::ShowPointer();
  RefreshStatusPanel();
}

void PickBrushShape(int16_t x, int16_t y) {
  input::HidePointer();
  const int pixel = display::GetPixel(x, y);
  if (const auto shape = SettingOf(kBrushShapeValues, pixel)) {
    State().brushShape = *shape;
  } else if (pixel == kBrushDotSurroundValue.pixel && kBrushDotSurround.Contains(x, y)) {
    State().brushShape = kBrushDotSurroundValue.setting;
  }
  input::ShowPointer();
  RefreshStatusPanel();
}

}  // namespace shell
