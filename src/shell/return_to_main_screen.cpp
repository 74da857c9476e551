// The one way back to the main screen: page 7 never changes, so the screen comes back the
// same each time and only the marks are drawn fresh.
#include "display/display.h"
#include "input/input.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace shell {

void ReturnToMainScreen() {
  display::ChooseScreenPages(kDisplayPage, kDisplayPage);
  display::ClearPage();
  display::CopyPage(kToolbarPage, kDisplayPage);
  RefreshStatusPanel();
  // Balances the hide the caller made on its way in.
  input::ShowPointer();
}

}  // namespace shell
