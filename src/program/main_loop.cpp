// The main loop: polls the pointer without pause and, while the left button is down, hands
// the press to the action of the click region under it. Regions and actions are tables.
#include <array>
#include <cstdint>
#include <optional>

#include "input/input.h"
#include "program/program.h"
#include "shell/layout.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace program {

using shell::Control;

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
constexpr std::array<ControlAction, shell::kClickRegions.size()> kActions = {{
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
    {Control::Save, RunCommand<shell::SaveCommand>},
    {Control::Load, RunCommand<shell::LoadCommand>},
    {Control::New, RunCommand<shell::NewCommand>},
    {Control::Clear, RunCommand<shell::ClearCommand>},
    {Control::Quit, RunCommand<shell::QuitCommand>},
    {Control::Palette, shell::PickColour},
    {Control::NameField, RunCommand<shell::EnterPictureName>},
    {Control::PenSizePicker, shell::PickPenSize},
    {Control::BrushShapePicker, shell::PickBrushShape},
}};

constexpr bool ActionsInControlOrder() {
  for (size_t i = 0; i < kActions.size(); ++i)
    if (static_cast<size_t>(kActions[i].control) != i) return false;
  return true;
}
static_assert(ActionsInControlOrder());

}  // namespace

void MainLoopPass() {
  const input::PointerReading pointer = input::ReadPointer();
  if (pointer.left == 0) return;
  if (const std::optional<Control> control = shell::ControlAt(pointer.x, pointer.y))
    kActions[static_cast<size_t>(*control)].action(pointer.x, pointer.y);
}

void MainLoop() {
  for (;;) MainLoopPass();
}

}  // namespace program
