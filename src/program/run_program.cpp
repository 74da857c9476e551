#include "program/program.h"

#include "input/input.h"
#include "machine/machine.h"
#include "sound/sound.h"

namespace program {

void RunProgram(const std::optional<std::string>& pictureFile) {
  // The speaker's timer works off the sound queue from the first tune on.
  machine::Host().SetStepTimerHandler(&sound::Player());
  StartUp();
  if (pictureFile) OpenPictureFile(*pictureFile);
  // Start-up ends by showing the pointer.
  input::ShowPointer();
  MainLoop();
}

}  // namespace program
