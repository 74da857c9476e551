#include "program/program.h"

#include "input/input.h"
#include "machine/machine.h"
#include "pictures/pictures.h"
#include "sound/sound.h"

namespace program {

void RunProgram(const std::optional<std::string>& pictureFile) {
  // The speaker's timer works off the sound queue from the first tune on.
  machine::Host().SetStepTimerHandler(&sound::Player());
  // A save cut short last time is finished or undone before any picture is read.
  pictures::RecoverFileSets();
  StartUp();
  if (pictureFile) OpenPictureFile(*pictureFile);
  // Start-up ends by showing the pointer.
  input::ShowPointer();
  MainLoop();
}

}  // namespace program
