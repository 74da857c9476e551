/*
 * Checks the eight screen pages: choosing, clearing and copying them, and how their four colour
 * planes hold a pixel. Tests often write to the stored bytes directly and read back through the
 * drawing calls, or the other way round, so both views have to agree. Pixel reads and clears act
 * on the active page, which is why the tests switch pages before looking at one. Failed calls are
 * followed by checks that the shared state has not moved.
 */
#include "display_fixture.h"

using namespace display;

TEST_F(DisplayTest, ModeEntryClearsEveryPage) {
  // Byte 17 lies in row 0 and covers x 136 to 143, so a page that was not cleared would show eight
  // pixels of colour 4.
  for (auto& page : State().pages) page.plane[2][17] = 0xFF;
  display::Reset();
  ChooseScreenPages();
  for (int p = 0; p < kPageCount; ++p) {
    ChooseScreenPages(p, 0);
    EXPECT_TRUE(PixelsNot(0).empty()) << "page " << p;
  }
}

TEST_F(DisplayTest, PagePairChangeResetsColoursOnlyWhenItChanges) {
  ChooseScreenPages(0, 0);
  SetTextColour(9);
  ChooseScreenPages(0, 0);
  EXPECT_EQ(State().foregroundColour, 9);
  // Called without arguments, the function keeps the current pair, so the colours survive; after
  // the change to page 5 it must stay on 5.
  ChooseScreenPages();
  EXPECT_EQ(State().foregroundColour, 9);
  ChooseScreenPages(5, 0);
  EXPECT_EQ(State().foregroundColour, 15);
  EXPECT_EQ(State().textColour, 15);
  ChooseScreenPages();
  EXPECT_EQ(State().activePage, 5);
}

TEST_F(DisplayTest, PixelIsStoredInTheFourPlanes) {
  SetPixel({9, 1}, 13);  // 1101
  const Page& page = State().pages[0];
  for (int k = 0; k < 4; ++k) {
    // Rows are 40 bytes long, so pixel (9, 1) is in byte 40 + 9 / 8 = 41, at bit 0x80 >> 1 = 0x40.
    // Plane 1 is the clear one because 13 is 1101.
    const bool set = page.plane[k][41] & 0x40;
    EXPECT_EQ(set, k != 1) << "plane " << k;
    EXPECT_EQ(page.plane[k][41] & ~0x40, 0);
  }
  EXPECT_EQ(GetPixel(9, 1), 13);
}

TEST_F(DisplayTest, ClearPageTouchesOnlyTheActivePage) {
  DrawLine({0, 0}, {319, 199}, 4, {}, LineKind::FilledBox);
  // Page 5 gets the same content as page 0, so a clear that hit the wrong page would be seen on
  // either.
  CopyPage(0, 5);
  ChooseScreenPages(5, 0);
  SetPixel({3, 3}, 1);
  ClearPage();
  EXPECT_TRUE(PixelsNot(0).empty());
  EXPECT_EQ(State().graphicsCursor, (Point{160, 100}));
  ChooseScreenPages(0, 0);
  EXPECT_TRUE(PixelsNot(4).empty());
}

TEST_F(DisplayTest, CopyPageCopiesPlanesAndSpareBytes) {
  ChooseScreenPages(3, 0);
  DrawLine({10, 10}, {20, 20}, 6, {}, LineKind::Line);
  // The picture uses 40 * 200 = 8000 bytes of a plane, so byte 8100 is never visible and only the
  // plane comparison can show that it was copied.
  State().pages[3].plane[1][8100] = 0x5A;
  const PixelSet before = PixelsNot(0);
  CopyPage(3, 3);
  EXPECT_EQ(PixelsNot(0), before);
  CopyPage(3, 7);
  EXPECT_EQ(State().pages[7].plane, State().pages[3].plane);
  EXPECT_EQ(State().activePage, 3);
}

TEST_F(DisplayTest, PlaneReadAndWriteLeaveOtherPlanes) {
  SetPixel({0, 0}, 15);
  Plane ones;
  ones.fill(0xFF);
  WritePagePlane(0, 2, ones);
  EXPECT_EQ(GetPixel(0, 0), 15);
  // Only plane 2 was filled, so a pixel that was 0 becomes 1 << 2 = 4, while (0, 0) already had
  // that bit.
  EXPECT_EQ(GetPixel(1, 0), 4);
  EXPECT_EQ(ReadPagePlane(0, 2), ones);
  EXPECT_EQ(ReadPagePlane(0, 0)[0], 0x80);
}

TEST_F(DisplayTest, BadPageNumbersFailAndChangeNothing) {
  ChooseScreenPages(2, 0);
  SetTextColour(9);
  // Two of the pairs have a valid first number, so both must be checked before either is stored.
  for (auto pair : {std::pair{8, 0}, {0, 8}, {-1, 0}, {0, -1}}) {
    ExpectFailure(core::kIllegalFunctionCall, [&] { ChooseScreenPages(pair.first, pair.second); });
    EXPECT_EQ(State().activePage, 2);
    EXPECT_EQ(State().visualPage, 0);
    EXPECT_EQ(State().foregroundColour, 9);
  }
  DrawLine({0, 0}, {5, 5}, 3, {}, LineKind::FilledBox);
  const auto before = State().pages;
  for (auto pair : {std::pair{8, 0}, {2, 8}, {-1, 2}, {2, -1}})
    ExpectFailure(core::kIllegalFunctionCall, [&] { CopyPage(pair.first, pair.second); });
  ExpectFailure(core::kIllegalFunctionCall, [] { ReadPagePlane(0, 4); });
  EXPECT_TRUE(before == State().pages);
}

TEST_F(DisplayTest, ColourArguments) {
  // The low byte is taken first, then anything above 15 becomes 15: 261 leaves 5 and 256 leaves 0,
  // while 255 is cut to 15.
  struct Case {
    int given, drawn;
  } cases[] = {{kNoColour, 15}, {0, 0}, {12, 12}, {16, 15}, {255, 15}, {256, 0}, {261, 5}};
  for (const auto& c : cases) EXPECT_EQ(ResolveColour(c.given), c.drawn) << c.given;
  ExpectFailure(core::kIllegalFunctionCall, [] { ResolveColour(-2); });
}
