// A picture the host was handed (opened or dropped where the program runs) takes the place of
// the current one as LOAD puts a picture there. It is no picture's files, so it has no name:
// SAVE asks for one, and it counts as changed since the last SAVE.
#include "display/display.h"
#include "input/input.h"
#include "machine/machine.h"
#include "pictures/history.h"
#include "program/program.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace program {

void PutHostPicture() {
  using namespace shell::page_roles;
  // Looked at every pass: only an offer is worth a copy of its picture.
  if (!machine::Host().Pictures().Waiting()) return;
  const std::optional<machine::HostPicture> picture = machine::Host().Pictures().Take();
  if (!picture) return;
  // As LOAD begins, without its button: on a black screen.
  display::ChooseScreenPages(kDisplayPage, kDisplayPage);
  input::HidePointer();
  display::ClearPage();
  display::PutPageColours(display::State().pages[kDisplayPage], picture->colours);
  shell::State().pictureName.clear();
  // A picture from elsewhere begins a history of its own.
  pictures::PictureHistory().Clear();
  shell::PutLoadedPicture(shell::Settled::Changed);
}

}  // namespace program
