// The shell's global state: the settings and the glyph table, one instance for the run.
#include "shell/picture_chooser.h"
#include "shell/shell.h"

namespace shell {

ShellState& State() {
  static ShellState state;
  return state;
}

void Reset() {
  State() = ShellState{};
  Chooser() = ChooserState{};
}

}  // namespace shell
