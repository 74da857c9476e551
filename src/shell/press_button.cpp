// The click feedback every tool and command plays on its own button before anything else.
#include "display/display.h"
#include "input/input.h"
#include "shell/layout.h"
#include "shell/page_roles.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace shell {

// The foreground wait of the second rest holds the sunken bevel on screen while the 400 Hz
// tone sounds; the caller goes on under the rest and the 300 Hz tone.
namespace {

void ClickWith(const ButtonBox* box) {
  sound::PlayTune("P10");
  sound::PlayTone(400, 1.0f);
  if (box) DrawBevel(*box, kBevelShade, kBevelLight);
  sound::PlayTune("P10");
  sound::PlayTone(300, 1.0f);
  if (box) DrawBevel(*box, kBevelLight, kBevelShade);
}

}  // namespace

void PressButton(const ButtonBox& box) { ClickWith(&box); }

void PlayClick() { ClickWith(nullptr); }

void BeginButtonAction(Control button) {
  display::ChooseScreenPages(kDisplayPage, kDisplayPage);
  input::HidePointer();
  PressButton(BoxOf(button));
}

}  // namespace shell
