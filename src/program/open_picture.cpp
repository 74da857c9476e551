// A picture handed over on start (a double-click on one of its files): after the intro the
// program works in that picture's folder and shows the picture as LOAD of its name would.
#include <unistd.h>

#include "display/display.h"
#include "input/input.h"
#include "pictures/picture_of_file.h"
#include "program/program.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace program {

void OpenPictureFile(const std::string& path) {
  using namespace shell::page_roles;
  // As LOAD begins, without its button.
  display::ChooseScreenPages(kDisplayPage, kDisplayPage);
  input::HidePointer();
  // The intro came from the folder the program started in; from here on SAVE and LOAD go to
  // the picture's own folder. A path that names no picture, or a folder that cannot be
  // entered, is a LOAD that cannot read its files: the name field stays empty, so nothing is
  // read or written under that name in the wrong folder.
  const auto picture = pictures::PictureOfPlaneFile(path);
  if (!picture || ::chdir(picture->folder.c_str()) != 0) {
    shell::FileErrorReturn();
    return;
  }
  shell::LoadPicture(picture->name);
}

}  // namespace program
