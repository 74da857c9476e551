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

// What a control does with a press: the tools and the commands start, the palette and the
// pickers read the pixel under the press.
struct ControlAction {
  void (*start)() = nullptr;
  void (*pick)(int16_t x, int16_t y) = nullptr;
};

struct ShellAction {
  Control control;
  ControlAction action;
};

// The controls that are not tools; the tools' own rows are tools::kTools.
constexpr ShellAction kShellActions[] = {
    {Control::Save, {shell::SaveCommand}},
    {Control::Load, {shell::LoadCommand}},
    {Control::New, {shell::NewCommand}},
    {Control::Clear, {shell::ClearCommand}},
    {Control::Quit, {shell::QuitCommand}},
    {Control::Palette, {nullptr, shell::PickColour}},
    {Control::NameField, {shell::EnterPictureName}},
    {Control::PenSizePicker, {nullptr, shell::PickPenSize}},
    {Control::BrushShapePicker, {nullptr, shell::PickBrushShape}},
};

// Every control has a region, so a control's action is found by its number.
using Actions = std::array<ControlAction, shell::kClickRegions.size()>;

constexpr Actions MakeActions() {
  Actions actions{};
  for (const tools::Tool& tool : tools::kTools)
    actions[static_cast<size_t>(tool.button)].start = tool.routine;
  for (const ShellAction& row : kShellActions)
    actions[static_cast<size_t>(row.control)] = row.action;
  return actions;
}

constexpr Actions kActions = MakeActions();

constexpr bool EveryControlDoesOneThing() {
  for (const ShellAction& row : kShellActions)
    if (static_cast<size_t>(row.control) < tools::kTools.size()) return false;
  for (const ControlAction& a : kActions)
    if ((a.start == nullptr) == (a.pick == nullptr)) return false;
  return true;
}
static_assert(EveryControlDoesOneThing());

}  // namespace

void MainLoopPass() {
  const input::PointerReading pointer = input::ReadPointer();
  if (pointer.left == 0) return;
  const std::optional<Control> control = shell::ControlAt(pointer.x, pointer.y);
  if (!control) return;
  const ControlAction& action = kActions[static_cast<size_t>(*control)];
  if (action.pick) action.pick(pointer.x, pointer.y);
  else action.start();
}

void MainLoop() {
  for (;;) MainLoopPass();
}

}  // namespace program
