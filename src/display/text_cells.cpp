// Text cells: a 25 x 40 grid of 8x8 cells, the text cursor and colour, and printing.
#include <cstring>

#include "core/failure.h"
#include "display/display.h"

namespace display {

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 40;
constexpr int kCellSize = 8;
constexpr int kScrollRows = 24;  // the bottom row stays put when the text scrolls
constexpr int kCellRowBytes = kCellSize * kRowBytes;

// Cells are byte-aligned, so a cell is one byte in each of its eight pixel rows per plane:
// the glyph row where the colour has that plane's bit, nothing where it has not.
void WriteCell(Page& page, int row, int column, const Glyph& glyph, ColourIndex colour) {
  const int base = (row - 1) * kCellRowBytes + (column - 1);
  MarkRows(page, (row - 1) * kCellSize, row * kCellSize - 1);
  for (int k = 0; k < kPlaneCount; ++k) {
    uint8_t* bytes = page.plane[k].data() + base;
    const bool lit = (colour >> k) & 1;
    for (int y = 0; y < kCellSize; ++y) bytes[y * kRowBytes] = lit ? glyph[y] : 0;
  }
}

// Rows 1-24 move up by one cell; row 24 becomes colour 0, row 25 is left alone.
void ScrollUp(Page& page) {
  const int kept = (kScrollRows - 1) * kCellRowBytes;
  MarkRows(page, 0, kScrollRows * kCellSize - 1);
  for (auto& plane : page.plane) {
    std::memmove(plane.data(), plane.data() + kCellRowBytes, kept);
    std::memset(plane.data() + kept, 0, kCellRowBytes);
  }
}

// The row below `row`; from rows 24 and 25 the text scrolls and the cursor stays on row 24.
int NextRow(Page& page, int row) {
  if (row < kScrollRows) return row + 1;
  ScrollUp(page);
  return kScrollRows;
}

}  // namespace

void SetTextColour(int colour) {
  if (colour < 0 || colour > 15) core::Fail(core::kIllegalFunctionCall);
  State().textColour = colour;
  State().foregroundColour = colour;
}

void SetTextCursor(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns)
    core::Fail(core::kIllegalFunctionCall);
  State().textRow = row;
  State().textColumn = column;
}

void PrintText(std::string_view text) {
  DisplayState& s = State();
  Page& page = ActivePageData();
  const std::array<Glyph, 256>& font = CellFont();
  int row = s.textRow;
  int column = s.textColumn;
  for (const char c : text) {
    // A character past column 40 goes to column 1 of the next row. The wrap waits for that
    // character, so a text that exactly fills a row is followed by one line break, not two.
    if (column > kColumns) {
      row = NextRow(page, row);
      column = 1;
    }
    WriteCell(page, row, column, font[static_cast<uint8_t>(c)], s.textColour);
    ++column;
  }
  s.textRow = NextRow(page, row);
  s.textColumn = 1;
}

}  // namespace display
