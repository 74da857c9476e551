#include "input/input.h"
#include "machine/machine.h"
#include "pictures/pictures.h"
#include "program/printing.h"
#include "program/program.h"
#include "program/recovery.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace program {

void RunProgram(const settings::Settings& chosen, const std::optional<std::string>& pictureFile) {
  shell::State().quitEndsProgram = !chosen.noQuit;
  input::SetSmoothStrokes(chosen.smoothStrokes);
  SetPrintRules(!chosen.noPrint, chosen.printDelaySeconds);
  // The speaker's timer works off the sound queue from the first tune on.
  machine::Host().SetStepTimerHandler(&sound::Player());
  // A save cut short last time is finished or undone before any picture is read.
  pictures::RecoverFileSets();
  StartUp();
  // An unsaved picture from an earlier run comes back onto the main screen, unless a blank
  // start is asked for; this run's picture then takes its place as usual.
  RecoverPicture(!chosen.startBlank);
  // A picture file given (a double-click on it) is opened as LOAD would, over it.
  if (pictureFile) OpenPictureFile(*pictureFile);
  // Start-up ends by showing the pointer.
  input::ShowPointer();
  MainLoop();
}

}  // namespace program
