#include <string>

#include "display_fixture.h"

using namespace display;

namespace {

// The colours of the 64 pixels of a cell, row by row.
std::array<int, 64> CellPixels(int row, int column) {
  std::array<int, 64> pixels{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      pixels[y * 8 + x] = GetPixel(8 * (column - 1) + x, 8 * (row - 1) + y);
  return pixels;
}

// What a printed code must leave in its cell: glyph bits in `colour`, the rest 0.
std::array<int, 64> Expected(uint8_t code, int colour) {
  std::array<int, 64> pixels{};
  const Glyph& glyph = CellFont()[code];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pixels[y * 8 + x] = (glyph[y] & (0x80 >> x)) ? colour : 0;
  return pixels;
}

void FillActivePage(int colour) { DrawLine({0, 0}, {319, 199}, colour, {}, LineKind::FilledBox); }

// Every pixel outside the cell square (x0, y0)-(x0 + 7, y0 + 7) still has `colour`.
void ExpectOnlyCellChanged(int x0, int y0, int colour) {
  for (const auto& [x, y] : PixelsNot(colour))
    EXPECT_TRUE(x >= x0 && x < x0 + 8 && y >= y0 && y < y0 + 8) << x << "," << y;
}

class TextCellsTest : public DisplayTest {};

}  // namespace

// --- The font --------------------------------------------------------------------------

TEST(CellFontTest, KnownGlyphs) {
  const auto& font = CellFont();
  EXPECT_EQ(font['A'], (Glyph{0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}));
  EXPECT_EQ(font[219], (Glyph{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(font[' '], Glyph{});
  EXPECT_EQ(font[0], Glyph{});
}

TEST(CellFontTest, CapturedCharactersHaveGlyphs) {
  std::string codes = "0123456789.!?";
  for (char c = 'A'; c <= 'Z'; ++c) codes += c;
  for (const char c : codes) EXPECT_NE(CellFont()[static_cast<uint8_t>(c)], Glyph{}) << c;
}

TEST(CellFontTest, GraphicSymbolsComeFromTheCodePage) {
  // Codes below 32 and 127 are PC symbols, not control characters, and differ from each other.
  const auto& font = CellFont();
  EXPECT_NE(font[1], Glyph{});    // smiling face
  EXPECT_NE(font[1], font[2]);    // and its inverse
  EXPECT_NE(font[127], Glyph{});  // house
  // Rows sit by the font's baseline: the underscore is the bottom row of its cell.
  EXPECT_EQ(font['_'], (Glyph{0, 0, 0, 0, 0, 0, 0, 0xFF}));
}

// --- Printing --------------------------------------------------------------------------

TEST_F(TextCellsTest, SpacePaintsItsCellBlack) {
  FillActivePage(12);
  SetTextCursor(4, 3);
  PrintText(" ");
  EXPECT_EQ(CellPixels(4, 3), (std::array<int, 64>{}));
  ExpectOnlyCellChanged(16, 24, 12);
}

TEST_F(TextCellsTest, FullBlockFillsItsCellInTheTextColour) {
  FillActivePage(6);
  SetTextColour(9);
  SetTextCursor(4, 3);
  PrintText("\xDB");
  std::array<int, 64> nines;
  nines.fill(9);
  EXPECT_EQ(CellPixels(4, 3), nines);
  ExpectOnlyCellChanged(16, 24, 6);
}

TEST_F(TextCellsTest, GlyphBitsTakeTheTextColourAndTheRestColourZero) {
  // Every colour, so each plane is seen both set and clear.
  for (int colour = 0; colour < 16; ++colour) {
    FillActivePage(15 - colour);
    SetTextColour(colour);
    SetTextCursor(14, 40);
    PrintText("A");
    EXPECT_EQ(CellPixels(14, 40), Expected('A', colour)) << "colour " << colour;
    ExpectOnlyCellChanged(312, 104, 15 - colour);
  }
}

TEST_F(TextCellsTest, PagePairSwitchPrintsInWhite) {
  SetTextColour(9);
  ChooseScreenPages(7, 0);
  SetTextCursor(1, 1);
  PrintText("A");
  EXPECT_EQ(CellPixels(1, 1), Expected('A', 15));
}

TEST_F(TextCellsTest, CursorAfterPrintIsColumnOneOfTheNextRow) {
  SetTextCursor(2, 2);
  PrintText("AB");
  EXPECT_EQ(State().textRow, 3);
  EXPECT_EQ(State().textColumn, 1);
  EXPECT_EQ(CellPixels(2, 2), Expected('A', 15));
  EXPECT_EQ(CellPixels(2, 3), Expected('B', 15));
  // The line break itself paints nothing.
  const PixelSet drawn = PixelsNot(0);
  PrintText("");
  EXPECT_EQ(State().textRow, 4);
  EXPECT_EQ(PixelsNot(0), drawn);
}

TEST_F(TextCellsTest, PrintingOnAHiddenPageLeavesTheShownPage) {
  FillActivePage(3);
  ChooseScreenPages(7, 0);
  SetTextCursor(1, 1);
  PrintText("A\xDB");
  EXPECT_EQ(CellPixels(1, 1), Expected('A', 15));
  EXPECT_EQ(CellPixels(1, 2), Expected(219, 15));
  ChooseScreenPages(0, 0);
  EXPECT_TRUE(PixelsNot(3).empty());
}

TEST_F(TextCellsTest, TextPastColumnFortyWrapsToTheNextRow) {
  SetTextCursor(5, 39);
  PrintText("ABC");
  EXPECT_EQ(CellPixels(5, 39), Expected('A', 15));
  EXPECT_EQ(CellPixels(5, 40), Expected('B', 15));
  EXPECT_EQ(CellPixels(6, 1), Expected('C', 15));
  EXPECT_EQ(State().textRow, 7);

  // A text that exactly fills the row takes one line break, not two.
  SetTextCursor(10, 1);
  PrintText(std::string(40, 'X'));
  EXPECT_EQ(State().textRow, 11);
  EXPECT_EQ(State().textColumn, 1);
}

TEST_F(TextCellsTest, LeavingTheBottomScrollsRowsOneToTwentyFourOnTheActivePage) {
  ChooseScreenPages(3, 0);
  SetTextCursor(1, 1);
  PrintText("T");  // scrolled off the top
  SetTextCursor(24, 1);
  PrintText("A");
  SetTextCursor(25, 1);
  PrintText("Z");
  // Both line breaks scrolled: "A" is two rows up, row 24 is blank, row 25 kept its "Z".
  EXPECT_EQ(State().textRow, 24);
  EXPECT_EQ(State().textColumn, 1);
  EXPECT_EQ(CellPixels(22, 1), Expected('A', 15));
  EXPECT_EQ(CellPixels(25, 1), Expected('Z', 15));
  PixelSet expected;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      if (CellFont()['A'][y] & (0x80 >> x)) expected.insert({x, 168 + y});
      if (CellFont()['Z'][y] & (0x80 >> x)) expected.insert({x, 192 + y});
    }
  EXPECT_EQ(PixelsNot(0), expected);
}

TEST_F(TextCellsTest, LongTextOnTheLastRowStaysOnThePage) {
  ChooseScreenPages(4, 0);
  SetTextCursor(25, 1);
  PrintText(std::string(130, '\xDB'));
  // The first 40 fill row 25; each further row and the final line break scroll rows 1-24,
  // so the full rows end on 21 and 22, the last ten blocks on 23, and row 24 is blank.
  EXPECT_EQ(State().textRow, 24);
  for (int column = 1; column <= 40; ++column) {
    for (int row : {21, 22, 25}) EXPECT_EQ(CellPixels(row, column), Expected(219, 15)) << row;
    EXPECT_EQ(CellPixels(23, column), Expected(column <= 10 ? 219 : ' ', 15)) << column;
    EXPECT_EQ(CellPixels(24, column), Expected(' ', 15)) << column;
  }
  // The spare bytes behind the page and the neighbouring pages are untouched.
  for (int p = 0; p < kPageCount; ++p)
    for (int k = 0; k < kPlaneCount; ++k)
      for (int i = kPlaneBytes; i < kPlaneStride; ++i)
        ASSERT_EQ(State().pages[p].plane[k][i], 0) << p << " " << k << " " << i;
  ChooseScreenPages(5, 0);
  EXPECT_TRUE(PixelsNot(0).empty());
}

// --- Colour and cursor -----------------------------------------------------------------

TEST_F(TextCellsTest, SetTextColourSetsTheForegroundColourToo) {
  SetTextColour(9);
  EXPECT_EQ(State().textColour, 9);
  EXPECT_EQ(State().foregroundColour, 9);
  SetPixel({5, 5});
  EXPECT_EQ(GetPixel(5, 5), 9);
  SetTextColour(0);
  EXPECT_EQ(State().foregroundColour, 0);
}

TEST_F(TextCellsTest, BadTextArgumentsFailAndChangeNothing) {
  SetTextColour(9);
  SetTextCursor(7, 8);
  const Page before = State().pages[0];
  for (auto cell : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 41}, {-1, -1}})
    ExpectFailure(core::kIllegalFunctionCall, [&] { SetTextCursor(cell.first, cell.second); });
  for (int colour : {16, -1, 255})
    ExpectFailure(core::kIllegalFunctionCall, [&] { SetTextColour(colour); });
  EXPECT_EQ(State().textRow, 7);
  EXPECT_EQ(State().textColumn, 8);
  EXPECT_EQ(State().textColour, 9);
  EXPECT_EQ(State().foregroundColour, 9);
  EXPECT_EQ(State().pages[0].plane, before.plane);
}

TEST_F(TextCellsTest, CursorLimitsAreUsable) {
  for (auto [row, column] : {std::pair{1, 1}, {25, 40}, {25, 1}, {1, 40}}) {
    SetTextCursor(row, column);
    EXPECT_EQ(State().textRow, row);
    EXPECT_EQ(State().textColumn, column);
  }
}
