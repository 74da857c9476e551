// The picture chooser. Only the pictures of the page on screen are read, each once: their small
// copies stay in memory until their files change, so paging back costs no reading.
#include "shell/picture_chooser.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "core/text.h"
#include "display/display.h"
#include "input/input.h"
#include "pictures/picture_list.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace shell {

namespace {

constexpr int kWhite = 15;
constexpr int kCellWidth = 80;
constexpr int kCellHeight = 56;
// Text cells: the name row of the first grid row, and the first column of the first cell.
constexpr int kNameRow = 7;
constexpr int kNameColumn = 2;
constexpr int kNameCells = kReducedWidth / 8;
// The strip below the grid: a button each side, the page number between them.
constexpr int kStripRow = 23;
// Grey buttons with a big arrow, as the tool buttons have their icons.
constexpr ButtonBox kBackButton = {7, 171, 96, 189};
constexpr ButtonBox kOnButton = {223, 171, 312, 189};
constexpr ButtonBox kPageNumberFrame = {111, 175, 208, 184};
constexpr int kPageNumberColumn = 15, kPageNumberCells = 12;
constexpr int kArrowColour = kTextColour;
constexpr int kArrowMiddle = 180;  // y of the tip
constexpr int kArrowHead = 16;     // from the tip to the head's back
constexpr int kArrowShaft = 20;

using display::Point;

Point P(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

void FilledBox(const ButtonBox& box, int colour) {
  display::DrawLine(P(box.x0, box.y0), P(box.x1, box.y1), colour, std::nullopt,
                    display::LineKind::FilledBox);
}

ButtonBox Around(const ButtonBox& box) {
  return {static_cast<int16_t>(box.x0 - 1), static_cast<int16_t>(box.y0 - 1),
          static_cast<int16_t>(box.x1 + 1), static_cast<int16_t>(box.y1 + 1)};
}

void PrintAt(int row, int column, std::string_view text) {
  display::SetTextCursor(row, column);
  display::PrintText(text);
}

// A text in the middle of `cells` blank cells.
core::Text Centred(std::string_view text, int cells) {
  const int before = (cells - static_cast<int>(text.size())) / 2;
  const int after = cells - before - static_cast<int>(text.size());
  return core::RepeatChar(before, " ") + core::Text(text) + core::RepeatChar(after, " ");
}

// An arrow pointing left (-1) or right (1) in the middle of a raised button.
void DrawArrowButton(const ButtonBox& box, int way) {
  DrawBevel(box, kBevelLight, kBevelShade);
  const int middle = (box.x0 + box.x1) / 2;
  const int tip = middle + way * (kArrowHead + kArrowShaft) / 2;
  for (int d = 0; d <= kArrowHead; ++d) {
    const int x = tip - way * d, half = d * 7 / kArrowHead;
    display::DrawLine(P(x, kArrowMiddle - half), P(x, kArrowMiddle + half), kArrowColour,
                      std::nullopt, display::LineKind::Line);
  }
  const int back = tip - way * kArrowHead;
  FilledBox({static_cast<int16_t>(std::min(back, back - way * kArrowShaft)), kArrowMiddle - 3,
             static_cast<int16_t>(std::max(back, back - way * kArrowShaft)), kArrowMiddle + 3},
            kArrowColour);
}

// The small copy of a picture, from memory when its files are as they were.
const ReducedPicture& ReducedOf(const pictures::ListedPicture& picture) {
  ChooserState& chooser = Chooser();
  const auto kept = chooser.reduced.find(picture.name);
  if (kept != chooser.reduced.end() && kept->second.savedMicroseconds == picture.savedMicroseconds)
    return kept->second;
  ReducedPicture reduced;
  ++chooser.picturesRead;
  try {
    const pictures::PicturePlanes planes = pictures::ReadPicturePlanes(picture.name);
    const auto page = std::make_unique<display::Page>();
    for (int k = 0; k < display::kPlaneCount; ++k)
      std::copy(planes[k].begin(), planes[k].end(), page->plane[k].begin());
    std::vector<uint8_t> colours(static_cast<size_t>(display::kWidth) * display::kHeight);
    for (int y = 0; y < display::kHeight; ++y)
      for (int x = 0; x < display::kWidth; ++x)
        colours[static_cast<size_t>(y) * display::kWidth + x] =
            static_cast<uint8_t>(display::PixelAt(*page, x, y));
    reduced = Reduce(std::span<const uint8_t, display::kWidth * display::kHeight>(colours));
  } catch (const core::Failure&) {
    // Missing, damaged or not a file: an empty cell, and the chooser goes on.
  }
  reduced.savedMicroseconds = picture.savedMicroseconds;
  return chooser.reduced[picture.name] = reduced;
}

int PageCount(size_t pictures) {
  return static_cast<int>((pictures + kChooserCells - 1) / kChooserCells);
}

void DrawCell(int cell, const pictures::ListedPicture& picture) {
  const ButtonBox box = ChooserPictureBox(cell);
  const ReducedPicture& reduced = ReducedOf(picture);
  if (reduced.readable) {
    for (int y = 0; y < kReducedHeight; ++y)
      for (int x = 0; x < kReducedWidth; ++x)
        display::SetPixel(P(box.x0 + x, box.y0 + y),
                          reduced.colours[static_cast<size_t>(y) * kReducedWidth + x]);
  }
  DrawBevel(Around(box), kBevelLight, kBevelShade);
  const int row = kNameRow + cell / kChooserColumns * (kCellHeight / 8);
  const int column = kNameColumn + cell % kChooserColumns * (kCellWidth / 8);
  PrintAt(row, column, Centred(picture.name, kNameCells));
  DrawBevel({static_cast<int16_t>(box.x0 - 1), static_cast<int16_t>(8 * (row - 1) - 1),
             static_cast<int16_t>(box.x1 + 1), static_cast<int16_t>(8 * row)},
            kBevelShade, kBevelLight);
}

}  // namespace

void DrawChooserPage(const std::vector<pictures::ListedPicture>& list, int page) {
  display::ChooseScreenPages(kDisplayPage, kDisplayPage);
  display::SetTextColour(kTextColour);
  FilledBox({0, 0, display::kWidth - 1, display::kHeight - 1}, kDeskColour);
  DrawBevel({0, 0, display::kWidth - 1, display::kHeight - 1}, kBevelLight, kBevelShade);
  const size_t first = static_cast<size_t>(page) * kChooserCells;
  for (int cell = 0; cell < kChooserCells && first + cell < list.size(); ++cell)
    DrawCell(cell, list[first + cell]);
  const int pages = PageCount(list.size());
  if (pages < 2) return;
  DrawArrowButton(kBackButton, -1);
  DrawArrowButton(kOnButton, 1);
  PrintAt(kStripRow, kPageNumberColumn,
          Centred(std::to_string(page + 1) + " / " + std::to_string(pages), kPageNumberCells));
  DrawBevel(kPageNumberFrame, kBevelShade, kBevelLight);
}

std::vector<pictures::ListedPicture> ChooserList() {
  std::vector<pictures::ListedPicture> list = pictures::ListPictures();
  // Small copies of pictures no longer there are let go, so memory follows the folder.
  std::set<std::string_view> names;
  for (const pictures::ListedPicture& picture : list) names.insert(picture.name);
  std::erase_if(Chooser().reduced, [&](const auto& kept) { return !names.contains(kept.first); });
  return list;
}

namespace {

std::optional<int> CellAt(int x, int y) {
  for (int cell = 0; cell < kChooserCells; ++cell)
    if (ChooserCellBox(cell).Contains(x, y)) return cell;
  return std::nullopt;
}

}  // namespace

ChooserState& Chooser() {
  static ChooserState state;
  return state;
}

ButtonBox ChooserPictureBox(int cell) {
  const int x = 8 + cell % kChooserColumns * kCellWidth;
  const int y = 5 + cell / kChooserColumns * kCellHeight;
  return {static_cast<int16_t>(x), static_cast<int16_t>(y),
          static_cast<int16_t>(x + kReducedWidth - 1),
          static_cast<int16_t>(y + kReducedHeight - 1)};
}

ButtonBox ChooserCellBox(int cell) {
  const ButtonBox picture = ChooserPictureBox(cell);
  // From the small picture's frame down to the bottom of the name's.
  return {static_cast<int16_t>(picture.x0 - 1), static_cast<int16_t>(picture.y0 - 1),
          static_cast<int16_t>(picture.x1 + 1), static_cast<int16_t>(picture.y0 + 51)};
}

ReducedPicture Reduce(std::span<const uint8_t, display::kWidth * display::kHeight> colours) {
  ReducedPicture reduced;
  reduced.readable = true;
  for (int by = 0; by < kReducedHeight; ++by)
    for (int bx = 0; bx < kReducedWidth; ++bx) {
      std::array<int, 16> count{};
      for (int y = by * kReduction; y < (by + 1) * kReduction; ++y)
        for (int x = bx * kReduction; x < (bx + 1) * kReduction; ++x)
          ++count[colours[static_cast<size_t>(y) * display::kWidth + x] & 15];
      int commonest = 0;
      for (int c = 1; c < 16; ++c)
        if (count[c] > count[commonest]) commonest = c;
      // A stroke a pixel wide across the white canvas covers a fifth of a block: it stays.
      if (commonest == kWhite) {
        int other = 0;
        for (int c = 1; c < kWhite; ++c)
          if (count[c] > count[other]) other = c;
        if (count[other] >= kReduction) commonest = other;
      }
      reduced.colours[static_cast<size_t>(by) * kReducedWidth + bx] =
          static_cast<uint8_t>(commonest);
    }
  return reduced;
}

bool ChooseAndLoadPicture() {
  const std::vector<pictures::ListedPicture> list = ChooserList();
  if (list.empty()) return false;
  int page = 0;
  const int pages = PageCount(list.size());
  DrawChooserPage(list, page);
  input::ShowPointer();
  // The press that opened LOAD is still down: only a press after both buttons were up counts.
  bool ready = false;
  for (;;) {
    const input::PointerReading pointer = input::ReadPointer();
    if (pointer.left == 0 && pointer.right == 0) {
      ready = true;
      continue;
    }
    if (!ready) continue;
    ready = false;
    if (pointer.right != 0) {
      input::HidePointer();
      ReturnToMainScreen();
      return true;
    }
    if (const std::optional<int> cell = CellAt(pointer.x, pointer.y)) {
      const size_t index = static_cast<size_t>(page) * kChooserCells + *cell;
      if (index >= list.size()) continue;
      DrawBevel(Around(ChooserPictureBox(*cell)), kBevelShade, kBevelLight);
      // Loaded on the release, or the main screen would take the press that is still down.
      while (input::ReadPointer().left != 0) {
      }
      input::HidePointer();
      LoadPicture(list[index].name);
      return true;
    }
    if (pages > 1 && (kChooserBack.Contains(pointer.x, pointer.y) ||
                      kChooserOn.Contains(pointer.x, pointer.y))) {
      const int step = kChooserOn.Contains(pointer.x, pointer.y) ? 1 : pages - 1;
      page = (page + step) % pages;
      DrawChooserPage(list, page);
    }
  }
}

}  // namespace shell
