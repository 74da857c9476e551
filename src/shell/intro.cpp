// The intro: the splash picture while the jingle plays, then the title until a key or a
// pointer button.
#include <string>

#include "display/display.h"
#include "input/input.h"
#include "pictures/pictures.h"
#include "shell/page_roles.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace shell {

void LoadArtPicture(std::string_view base) {
  // Page 0 is the shown page, so the picture builds up on screen plane by plane.
  display::ChooseScreenPages(kDisplayPage, kDisplayPage);
  pictures::LoadPlanePicture(base, kArtExtension);
}

void ShowIntro() {
  // The opening rest returns at once: the splash is read while it plays.
  sound::PlayTune("P1");
  LoadArtPicture("MORVIX");
  // Returns as the jingle's last rest begins; the splash stays up until then.
  sound::PlayTune("L8MLO2CMSBP10GAO1L16GGO2L8CP1P1P1");
  display::ClearPage();
  LoadArtPicture("QUORTEL");

  // The pointer stays hidden: it is first shown when the main screen is up. The key is read
  // on every pass, so the one that ends the wait is taken out of the buffer.
  for (;;) {
    const input::PointerReading pointer = input::ReadPointer();
    const std::string key = input::PollKey();
    if (!key.empty() || pointer.left != 0 || pointer.right != 0) break;
  }

  // The click of a button, without a button.
  sound::PlayTune("P10");
  sound::PlayTone(400, 1.0f);
  sound::PlayTune("P10");
  sound::PlayTone(300, 1.0f);
}

}  // namespace shell
