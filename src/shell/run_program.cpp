#include "shell/run_program.h"

#include "input/input.h"
#include "machine/machine.h"
#include "shell/shell.h"
#include "shell/startup.h"
#include "sound/sound.h"

namespace shell {

void RunProgram() {
  // The speaker's timer works off the sound queue from the first tune on.
  machine::Host().SetStepTimerHandler(&sound::Player());
  StartUp();
  // Start-up ends by showing the pointer.
  input::ShowPointer();
  MainLoop();
}

}  // namespace shell
