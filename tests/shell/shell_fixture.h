#pragma once
// A fresh display and shell before each test (the display fixture resets the shell with the
// rest), and ways to look at pages and text cells.
#include <string_view>

#include "display_fixture.h"
#include "input/input.h"
#include "shell/shell.h"

class ShellTest : public DisplayTest {};

// The main screen as start-up builds it on cleared pages, with the first status refresh.
inline void BuildMainScreen() {
  shell::CaptureGlyphs();
  shell::DrawMainScreen();
  shell::RefreshStatusPanel();
}

// A pixel of any page, without choosing pages.
inline int PixelOn(display::PageIndex page, int x, int y) {
  return display::PixelAt(display::State().pages[page], x, y);
}

// The pixels of a page inside (x0, y0)-(x1, y1) that are not `colour`.
inline PixelSet PixelsNotIn(display::PageIndex page, int x0, int y0, int x1, int y1, int colour) {
  PixelSet set;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (PixelOn(page, x, y) != colour) set.insert({x, y});
  return set;
}

// Pixels where two pages differ.
inline PixelSet PagesDiffer(display::PageIndex a, display::PageIndex b) {
  PixelSet set;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x)
      if (PixelOn(a, x, y) != PixelOn(b, x, y)) set.insert({x, y});
  return set;
}

// The cells from (row, column) on show `text` in `colour` on black, as the cell font draws it.
inline void ExpectTextOn(display::PageIndex page, int row, int column, std::string_view text,
                         int colour) {
  const auto& font = display::CellFont();
  for (size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = font[static_cast<unsigned char>(text[i])];
    const int x0 = 8 * (column - 1 + static_cast<int>(i));
    const int y0 = 8 * (row - 1);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int expected = (glyph[y] & (0x80 >> x)) ? colour : 0;
        ASSERT_EQ(PixelOn(page, x0 + x, y0 + y), expected)
            << "page " << page << " row " << row << " column " << column + i << " pixel " << x
            << "," << y << " of \"" << text << "\"";
      }
  }
}

// The status mark with its tip at (x, y): rows of five, three and one pixels.
inline PixelSet MarkPixels(int x, int y) {
  PixelSet set = Row(y - 2, x - 2, x + 2);
  for (const auto& p : Row(y - 1, x - 1, x + 1)) set.insert(p);
  set.insert({x, y});
  return set;
}
