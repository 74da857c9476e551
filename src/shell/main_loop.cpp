// The main loop: polls the pointer without pause and, while the left button is down, hands
// the press to the action of the click region under it. Regions and actions are tables.
#include <array>
#include <cstdint>
#include <optional>

#include "input/input.h"
#include "shell/layout.h"
#include "shell/shell.h"
#include "tools/paint_tools.h"
#include "tools/tools.h"

namespace shell {

namespace {

// Every action gets the position of the press; only the palette and the pickers use it.
using RegionAction = void (*)(int16_t x, int16_t y);

template <void (*Command)()>
void RunCommand(int16_t, int16_t) {
  Command();
}

struct ControlAction {
  Control control;
  RegionAction action;
};

// In the order of Control, so a control's action is found by its number.
constexpr std::array<ControlAction, kClickRegions.size()> kActions = {{
    {Control::Line, RunCommand<tools::LineTool>},
    {Control::Brush, RunCommand<tools::BrushTool>},
    {Control::CutAndStamp, RunCommand<tools::CutAndStampTool>},
    {Control::Rectangle, RunCommand<tools::RectangleTool>},
    {Control::FilledRectangle, RunCommand<tools::FilledRectangleTool>},
    {Control::Eraser, RunCommand<tools::EraserTool>},
    {Control::Ellipse, RunCommand<tools::EllipseTool>},
    {Control::FilledEllipse, RunCommand<tools::FilledEllipseTool>},
    {Control::ColourEraser, RunCommand<tools::ColourEraserTool>},
    {Control::Spray, RunCommand<tools::SprayTool>},
    {Control::Fill, RunCommand<tools::FillTool>},
    {Control::Text, RunCommand<tools::TextTool>},
    {Control::Save, RunCommand<SaveCommand>},
    {Control::Load, RunCommand<LoadCommand>},
    {Control::New, RunCommand<NewCommand>},
    {Control::Clear, RunCommand<ClearCommand>},
    {Control::Quit, RunCommand<QuitCommand>},
    {Control::Palette, PickColour},
    {Control::NameField, RunCommand<EnterPictureName>},
    {Control::PenSizePicker, PickPenSize},
    {Control::BrushShapePicker, PickBrushShape},
}};

constexpr bool ActionsInControlOrder() {
  for (size_t i = 0; i < kActions.size(); ++i)
    if (static_cast<size_t>(kActions[i].control) != i) return false;
  return true;
}
static_assert(ActionsInControlOrder());

}  // namespace

std::optional<Control> ControlAt(int x, int y) {
  for (const ClickRegion& region : kClickRegions)
    if (region.bounds.Contains(x, y)) return region.control;
  return std::nullopt;
}

void MainLoopPass() {
  const input::PointerReading pointer = input::ReadPointer();
  if (pointer.left == 0) return;
  if (const std::optional<Control> control = ControlAt(pointer.x, pointer.y))
    kActions[static_cast<size_t>(*control)].action(pointer.x, pointer.y);
}

void MainLoop() {
  for (;;) MainLoopPass();
}

}  // namespace shell
