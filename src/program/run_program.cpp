#include "input/input.h"
#include "machine/machine.h"
#include "pictures/history.h"
#include "pictures/pictures.h"
#include "program/program.h"
#include "program/recovery.h"
#include "shell/picture_chooser.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace program {

namespace {

shell::SaveOver ShellSaveOver(settings::SaveOver rule) {
  switch (rule) {
    case settings::SaveOver::New:
      return shell::SaveOver::New;
    case settings::SaveOver::Ask:
      return shell::SaveOver::Ask;
    case settings::SaveOver::Yes:
      break;
  }
  return shell::SaveOver::Yes;
}

}  // namespace

void RunProgram(const settings::Settings& chosen, const std::optional<std::string>& pictureFile) {
  shell::State().quitEndsProgram = !chosen.noQuit;
  shell::State().autoName = chosen.autoName;
  shell::State().saveOver = ShellSaveOver(chosen.saveOver);
  shell::Chooser().on = chosen.pictureChooser;
  input::SetSmoothStrokes(chosen.smoothStrokes);
  pictures::KeepHistory(!chosen.noHistory);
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
