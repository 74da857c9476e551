#include "program/program.h"

#include "input/input.h"
#include "machine/machine.h"
#include "program/recovery.h"
#include "sound/sound.h"

namespace program {

void RunProgram() {
  // The speaker's timer works off the sound queue from the first tune on.
  machine::Host().SetStepTimerHandler(&sound::Player());
  StartUp();
  // An unsaved picture from an earlier run comes back onto the main screen.
  RecoverPicture();
  // Start-up ends by showing the pointer.
  input::ShowPointer();
  MainLoop();
}

}  // namespace program
