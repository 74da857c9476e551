#include "shell/startup.h"

#include <optional>

#include "display/display.h"
#include "shell/shell.h"

namespace shell {

void StartUp() {
  using display::ChooseScreenPages;
  using display::ClearPage;

  // Enter the mode: page 0 is active and shown from here on.
  ChooseScreenPages();
  ClearPage();
  // The text tool's letters, captured on page 7 while page 0 stays shown.
  CaptureGlyphs();
  ChooseScreenPages(0, 0);
  ClearPage();
  // The splash with its jingle, then the title until a key or a button.
  ShowIntro();
  for (display::PageIndex page = 0; page < display::kPageCount; ++page) {
    ChooseScreenPages(page, 0);
    ClearPage();
  }
  ChooseScreenPages(0, 0);
  // One past the page both ways: the clipping leaves exactly the whole page white.
  display::DrawLine({0, 0}, {320, 200}, 15, std::nullopt, display::LineKind::FilledBox);
  // The undo, picture and blank pages start white.
  display::CopyPage(0, 6);
  display::CopyPage(0, 5);
  display::CopyPage(0, 4);
  // The main screen on page 7, copied to page 0, the message page on page 2; then the
  // settings on page 0.
  DrawMainScreen();
  RefreshStatusPanel();
  // Showing the pointer and the main loop join here later.
}

}  // namespace shell
