// The main loop: polls the pointer without pause and, while the left button is down, hands
// the press to the action of the click region under it. Regions and actions are tables.
#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

#include "input/input.h"
#include "program/printing.h"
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

constexpr ControlAction Starts(void (*routine)()) { return {routine, nullptr}; }
constexpr ControlAction Picks(void (*pick)(int16_t x, int16_t y)) { return {nullptr, pick}; }

struct ShellAction {
  Control control;
  ControlAction action;
};

// The controls that are not tools; the tools' own rows are tools::kTools.
constexpr ShellAction kShellActions[] = {
    {Control::Save, Starts(shell::SaveCommand)},
    {Control::Load, Starts(shell::LoadCommand)},
    {Control::New, Starts(shell::NewCommand)},
    {Control::Clear, Starts(shell::ClearCommand)},
    {Control::Quit, Starts(shell::QuitCommand)},
    {Control::Palette, Picks(shell::PickColour)},
    {Control::NameField, Starts(shell::EnterPictureName)},
    {Control::PenSizePicker, Picks(shell::PickPenSize)},
    {Control::BrushShapePicker, Picks(shell::PickBrushShape)},
};

// Every control has a region, so a control's action is found by its number.
using Actions = std::array<ControlAction, shell::kClickRegions.size()>;

constexpr Actions MakeActions() {
  Actions actions{};
  for (const tools::Tool& tool : tools::kTools)
    actions[static_cast<size_t>(tool.button)] = Starts(tool.routine);
  for (const ShellAction& row : kShellActions)
    actions[static_cast<size_t>(row.control)] = row.action;
  return actions;
}

constexpr Actions kActions = MakeActions();

constexpr bool EveryControlHasOneRow() {
  std::array<int, std::tuple_size_v<Actions>> rows{};
  for (const tools::Tool& tool : tools::kTools) ++rows[static_cast<size_t>(tool.button)];
  for (const ShellAction& row : kShellActions) ++rows[static_cast<size_t>(row.control)];
  for (const int n : rows)
    if (n != 1) return false;
  return true;
}
static_assert(EveryControlHasOneRow());

}  // namespace

void MainLoopPass() {
  PutHostPicture();
  PrintPass();
  const input::PointerReading pointer = input::ReadPointer();
  if (pointer.left == 0) return;
  const std::optional<Control> control = shell::ControlAt(pointer.x, pointer.y);
  if (!control) return;
  const ControlAction& action = kActions[static_cast<size_t>(*control)];
  if (action.pick)
    action.pick(pointer.x, pointer.y);
  else
    action.start();
  DropPrintRequest();
}

void MainLoop() {
  for (;;) MainLoopPass();
}

}  // namespace program
