#pragma once
// The picture chooser: LOAD without a name shows the folder's pictures as a grid of small
// copies, newest first, and a click on one loads it. Off unless set.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display/display.h"
#include "pictures/picture_list.h"
#include "shell/layout.h"

namespace shell {

// A picture made small: a fifth of its size each way, a pixel for each 5x5 block.
inline constexpr int kReduction = 5;
inline constexpr int kReducedWidth = display::kWidth / kReduction;    // 64
inline constexpr int kReducedHeight = display::kHeight / kReduction;  // 40

struct ReducedPicture {
  int64_t savedMicroseconds = 0;  // of the files it was made from
  bool readable = false;          // an unreadable picture shows as an empty cell
  std::array<uint8_t, kReducedWidth * kReducedHeight> colours{};
};

struct ChooserState {
  bool on = false;  // --picture-chooser
  // Made once per picture and kept while its files stay as they were.
  std::map<std::string, ReducedPicture> reduced;
  int picturesRead = 0;  // pictures whose files were read, for the benchmark and the tests
};
ChooserState& Chooser();

// Four columns of three rows, filled row by row from the top left.
inline constexpr int kChooserColumns = 4;
inline constexpr int kChooserRows = 3;
inline constexpr int kChooserCells = kChooserColumns * kChooserRows;
// Where cell 0-11's small picture lies, and the whole cell a click picks it in (its frame and
// the name under it too).
ButtonBox ChooserPictureBox(int cell);
ButtonBox ChooserCellBox(int cell);
// The two halves of the strip below the grid page back and on, when there is more than one
// page; the first page goes back to the last.
inline constexpr ButtonBox kChooserBack = {0, 170, 111, 199};
inline constexpr ButtonBox kChooserOn = {208, 170, 319, 199};

// The small copy of a picture's page colours (0-15, row by row).
ReducedPicture Reduce(std::span<const uint8_t, display::kWidth * display::kHeight> colours);

// The folder's pictures, newest first; small copies of those gone are forgotten.
std::vector<pictures::ListedPicture> ChooserList();
// Page 0-... of the grid on page 0, reading only the pictures it shows that are not in memory.
void DrawChooserPage(const std::vector<pictures::ListedPicture>& list, int page);

// Run by LOAD with an empty name once its button is pressed (page 0 shown, the pointer
// hidden). With no picture in the folder it returns false and does nothing; otherwise it
// ends LOAD itself: the chosen picture loaded as LOAD of its name, or the main screen back
// after the right button.
bool ChooseAndLoadPicture();

}  // namespace shell
