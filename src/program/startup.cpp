#include <optional>

#include "display/display.h"
#include "program/program.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace program {

using namespace shell::page_roles;

void StartUp() {
  using display::ChooseScreenPages;
  using display::ClearPage;

  // Enter the mode: page 0 is active and shown from here on.
  ChooseScreenPages();
  ClearPage();
  // The text tool's letters, captured on page 7 while page 0 stays shown.
  shell::CaptureGlyphs();
  ChooseScreenPages(kDisplayPage, kDisplayPage);
  ClearPage();
  // The splash with its jingle, then the title until a key or a button.
  shell::ShowIntro();
  for (display::PageIndex page = 0; page < display::kPageCount; ++page) {
    ChooseScreenPages(page, kDisplayPage);
    ClearPage();
  }
  ChooseScreenPages(kDisplayPage, kDisplayPage);
  // One past the page both ways: the clipping leaves exactly the whole page white.
  display::DrawLine({0, 0}, {320, 200}, 15, std::nullopt, display::LineKind::FilledBox);
  // The undo, picture and blank pages start white.
  display::CopyPage(kDisplayPage, kUndoPage);
  display::CopyPage(kDisplayPage, kPicturePage);
  display::CopyPage(kDisplayPage, kBlankPage);
  // The main screen on page 7, copied to page 0, the message page on page 2; then the
  // settings on page 0.
  shell::DrawMainScreen();
  shell::RefreshStatusPanel();
  // The pointer stays hidden: RunProgram shows it and enters the main loop once a recovered or
  // given picture is in place.
}

}  // namespace program
