#include <string_view>

#include "shell_fixture.h"

using namespace display;

namespace {

constexpr std::string_view kCaptured = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.!?";

bool FontBit(unsigned char code, int x, int y) {
  if (x < 0 || y < 0 || x > 7 || y > 7) return false;
  return CellFont()[code][y] & (0x80 >> x);
}

class GlyphTableTest : public ShellTest {};

}  // namespace

TEST(GlyphSlotTest, SlotsOfTheFortyCharacters) {
  struct Case {
    char c;
    int slot;
  } cases[] = {{' ', 0},  {'A', 1},  {'M', 13}, {'Z', 26}, {'0', 27},
               {'5', 32}, {'9', 36}, {'.', 37}, {'!', 38}, {'?', 39}};
  for (const auto& c : cases) EXPECT_EQ(shell::GlyphSlot(c.c), c.slot) << c.c;
  // Every captured character has a slot of its own.
  for (size_t i = 0; i < kCaptured.size(); ++i)
    EXPECT_EQ(shell::GlyphSlot(kCaptured[i]), static_cast<int>(i) + 1) << kCaptured[i];
}

TEST(GlyphSlotTest, OtherCharactersHaveNoSlot) {
  for (const int code : {int{'a'}, int{'@'}, int{'['}, int{'/'}, int{':'}, int{','}, 0, 219})
    ExpectFailure(core::kIllegalFunctionCall, [&] { shell::GlyphSlot(code); });
}

TEST_F(GlyphTableTest, EachSlotIsItsGlyphWithAShadowBelowRight) {
  shell::CaptureGlyphs();
  const auto& table = shell::State().glyphTable;
  for (const char c : kCaptured) {
    const auto& slot = table[shell::GlyphSlot(c)];
    const auto code = static_cast<unsigned char>(c);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) {
        const int expected = FontBit(code, x, y) ? 15 : FontBit(code, x - 1, y - 1) ? 7 : 0;
        ASSERT_EQ(slot[x][y], expected) << c << " at " << x << "," << y;
      }
  }
}

TEST_F(GlyphTableTest, TheLetterA) {
  // "A" is rows 30 78 CC CC FC CC CC 00 of the font.
  shell::CaptureGlyphs();
  const auto& a = shell::State().glyphTable[1];
  struct Case {
    int x, y, value;
  } cases[] = {
      {2, 0, 15}, {3, 0, 15}, {0, 0, 0}, {4, 0, 0},  // the top
      {3, 1, 15},                                    // below-right of a glyph pixel: stays
      {5, 1, 0},  {2, 2, 7},  {6, 2, 0}, {6, 3, 7},  // shadows beside the strokes
      {0, 4, 15}, {5, 4, 15}, {6, 5, 7},             // the bar
      {1, 7, 7},  {2, 7, 7},  {5, 7, 7}, {6, 7, 7},  // shadows of the feet in the empty row
      {0, 7, 0},  {3, 7, 0},  {8, 8, 0}, {8, 4, 0}, {4, 8, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(a[c.x][c.y], c.value) << c.x << "," << c.y;
}

TEST_F(GlyphTableTest, SpaceStaysEmptyAndEveryOtherSlotHasAGlyph) {
  shell::CaptureGlyphs();
  const auto& table = shell::State().glyphTable;
  for (int s = 0; s < shell::kGlyphSlotCount; ++s) {
    int lit = 0;
    for (const auto& column : table[s])
      for (const int v : column) lit += v == 15;
    if (s == 0) {
      EXPECT_EQ(lit, 0);
    } else {
      EXPECT_GT(lit, 0) << "slot " << s;
    }
  }
  // Shadows only fall down and to the right; glyphs stay inside their 8x8 cell.
  for (const auto& slot : table)
    for (int i = 0; i < 9; ++i) {
      EXPECT_NE(slot[i][0], 7);
      EXPECT_NE(slot[0][i], 7);
      EXPECT_NE(slot[i][8], 15);
      EXPECT_NE(slot[8][i], 15);
    }
}

TEST_F(GlyphTableTest, CaptureDrawsOnPageSevenOutOfSight) {
  shell::CaptureGlyphs();
  EXPECT_EQ(State().activePage, 7);
  EXPECT_EQ(State().visualPage, 0);
  // The last character printed is still in the corner cell of page 7; page 0 is untouched.
  ExpectTextOn(7, 1, 1, "?", 15);
  ChooseScreenPages(0, 0);
  EXPECT_TRUE(PixelsNot(0).empty());
}
