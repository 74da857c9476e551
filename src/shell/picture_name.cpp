// Typing the picture's name into the name field, with a block after it that blinks by loop
// passes. There is no way out but Enter on a name of at least one character.
#include <string_view>

#include "core/text.h"
#include "display/display.h"
#include "input/input.h"
#include "pictures/pictures.h"
#include "shell/layout.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace shell {

namespace {

constexpr std::string_view kEntryLabel = " ENTER FILE NAME: ";
constexpr int kBlockCode = 219;  // a solid cell
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
// The name's area runs from its first column to column 19.
constexpr int kNameAreaCells = 17;
// Shown from pass 200 to pass 400 of each cycle of 401.
constexpr int kBlinkOn = 200;
constexpr int kBlinkCycleEnd = 400;

void PrintAt(int row, int column, std::string_view text) {
  display::SetTextCursor(row, column);
  display::PrintText(text);
}

// The cells from the end of the name to the end of its area.
core::Text AfterName(const core::Text& name) {
  return core::RepeatChar(kNameAreaCells - core::TextLength(name), " ");
}

}  // namespace

void EnterPictureName() {
  core::Text& name = State().pictureName;
  display::ChooseScreenPages(kDisplayPage, kDisplayPage);
  input::HidePointer();
  display::SetTextColour(kTextColour);
  PrintAt(kNameLabelCell.row, kNameLabelCell.column, kEntryLabel);
  PrintAt(kNameRowCell.row, kNameRowCell.column, kNameRowBlank);
  PrintAt(kNameTextCell.row, kNameTextCell.column, name);

  int blinkCounter = 0;
  core::Text key;
  // A key read at the end of one pass is acted on at the start of the next.
  for (;;) {
    const core::Text u = core::UpperCase(key);
    if (core::CompareText("?", u) <= 0 && core::CompareText(u, "Z") <= 0) {
      if (core::TextLength(name) < kLongestPictureName) {
        name += u;
        PrintAt(kNameTextCell.row, kNameTextCell.column, name);
      }
    } else if (u == core::CharFromCode(kBackspace) && !name.empty()) {
      name.pop_back();
      PrintAt(kNameTextCell.row, kNameTextCell.column, name + AfterName(name));
    }

    key = input::PollKey();

    const int blockColumn = core::TextLength(name) + kNameTextCell.column;
    if (blinkCounter == kBlinkOn) {
      PrintAt(kNameTextCell.row, blockColumn, core::CharFromCode(kBlockCode));
    } else if (blinkCounter == 0) {
      PrintAt(kNameTextCell.row, blockColumn, AfterName(name));
    }
    blinkCounter = blinkCounter >= kBlinkCycleEnd ? 0 : blinkCounter + 1;

    if (key == core::CharFromCode(kEnter) && !name.empty()) break;
  }

  PrintAt(kNameLabelCell.row, kNameLabelCell.column, kNameLabel);
  PrintAt(kNameTextCell.row, kNameTextCell.column, name + core::Text(pictures::kPictureExtension));
  input::ShowPointer();
}

}  // namespace shell
