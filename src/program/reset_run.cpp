// The one way back to the start of a run: every subsystem's own reset, in one place so none
// is forgotten.
#include "core/random.h"
#include "display/display.h"
#include "input/input.h"
#include "program/program.h"
#include "program/recovery.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "tools/tools.h"

namespace program {

void ResetRun() {
  core::ResetRandom();
  display::Reset();
  input::Reset();
  sound::Reset();
  shell::Reset();
  tools::Reset();
  DisarmRecovery();
}

}  // namespace program
