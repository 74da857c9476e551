// The five commands on the picture as a whole. None asks or shows anything: success and
// failure are told by sounds. SAVE and LOAD are the only places that catch failures.
#include <utility>

#include "core/failure.h"
#include "core/numbers.h"
#include "core/random.h"
#include "display/display.h"
#include "input/input.h"
#include "pictures/history.h"
#include "pictures/pictures.h"
#include "shell/layout.h"
#include "shell/page_roles.h"
#include "shell/picture_chooser.h"
#include "shell/picture_settled.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace shell {

namespace {

constexpr char kClosingTune[] = "MSP5O2L8CO1L16GGL8AGP10BMLO2CP1";
constexpr int kRandomBeepCount = 10;

bool IsFileFailure(const core::Failure& failure) {
  return failure.code() >= core::kFileNotFound && failure.code() <= core::kPathNotFound;
}

void NameIfNone() {
  if (State().pictureName.empty()) EnterPictureName();
}

}  // namespace

void RandomBeeps(int range) {
  for (int i = 0; i < kRandomBeepCount; ++i) {
    // Single precision, as the generator's values are.
    const int frequency = core::WholePart(core::RandomFraction() * static_cast<float>(range)) + 50;
    sound::PlayTone(frequency, 0.7f);
  }
}

void FileErrorReturn() {
  sound::PlayTone(1500, 1.0f);
  sound::PlayTone(1000, 1.0f);
  ReturnToMainScreen();
}

// Runs a command's file step. A file failure abandons the command with its answer and says
// so; any other failure goes on up.
template <typename Step>
bool FileStepDone(Step step) {
  try {
    step();
    return true;
  } catch (const core::Failure& failure) {
    if (!IsFileFailure(failure)) throw;
    FileErrorReturn();
    return false;
  }
}

void SaveCommand() {
  BeginButtonAction(Control::Save);
  if (!ChooseSaveName()) return;
  const bool saved = FileStepDone([] {
    // The undo page and the screen both become the picture, which the files are written from.
    display::CopyPage(kPicturePage, kUndoPage);
    display::CopyPage(kUndoPage, kDisplayPage);
    // All four files (and the history beside them) are replaced together or not at all.
    pictures::SavePicture(State().pictureName);
  });
  if (!saved) return;
  State().ownPictures.insert(State().pictureName);
  PictureSettled(Settled::Kept);
  ReturnToMainScreen();
}

void LoadCommand() {
  BeginButtonAction(Control::Load);
  if (State().pictureName.empty() && Chooser().on && ChooseAndLoadPicture()) return;
  NameIfNone();
  LoadPicture(State().pictureName);
}

void LoadPicture(core::Text name) {
  State().pictureName = std::move(name);
  // The picture and undo pages are untouched until all four planes are in.
  const bool loaded = FileStepDone([] {
    // The picture builds up plane by plane on a black screen.
    display::ChooseScreenPages(kDisplayPage, kDisplayPage);
    display::ClearPage();
    pictures::LoadPicture(State().pictureName);
  });
  if (!loaded) return;
  State().ownPictures.insert(State().pictureName);
  PutLoadedPicture(Settled::Kept);
}

void PutLoadedPicture(Settled how) {
  display::ChooseScreenPages(kPicturePage, kDisplayPage);
  display::ClearPage();
  display::ChooseScreenPages(kDisplayPage, kDisplayPage);
  display::CopyPage(kDisplayPage, kPicturePage);
  display::CopyPage(kBlankPage, kUndoPage);
  PictureSettled(how);
  ReturnToMainScreen();
}

void NewCommand() {
  BeginButtonAction(Control::New);
  display::CopyPage(kBlankPage, kPicturePage);
  display::CopyPage(kBlankPage, kUndoPage);
  State().pictureName.clear();
  pictures::PictureHistory().Clear();
  PictureSettled();
  RefreshStatusPanel();
  sound::PlayTune("P5");
  RandomBeeps(1000);
  input::ShowPointer();
}

void ClearCommand() {
  BeginButtonAction(Control::Clear);
  // The old picture stays on the undo page, so an undo in the next tool brings it back.
  display::CopyPage(kPicturePage, kUndoPage);
  display::CopyPage(kBlankPage, kPicturePage);
  PictureSettled();
  sound::PlayTune("P5");
  RandomBeeps(350);
  input::ShowPointer();
}

void QuitCommand() {
  BeginButtonAction(Control::Quit);
  // Returns as the tune's closing rest begins, so that rest does not hold up the end.
  sound::PlayTune(kClosingTune);
  if (!State().quitEndsProgram) {
    ReturnToMainScreen();
    return;
  }
  throw core::ProgramEnd{.status = 0, .deliberate = true};
}

}  // namespace shell
