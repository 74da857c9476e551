/*
 * Checks how GetBlock copies a rectangle of the page into an array of 16-bit words and how
 * PutBlock pastes it back. Cut fills an array with kSentinel before calling GetBlock, so words the
 * copy left alone can be recognised. BlockBytes and BlockPixel decode the array by themselves, so
 * the expected layout does not lean on PutBlock. The tests go from exact byte layouts, through
 * refused rectangles, positions and arrays, to random round trips.
 */
#include <algorithm>
#include <random>
#include <vector>

#include "display_fixture.h"

using namespace display;

namespace {

// Both bytes are 0x5A, so an untouched word looks the same whichever half is read.
constexpr int16_t kSentinel = 0x5A5A;

// The block's bytes as laid over the words: each word little-endian.
std::vector<int> BlockBytes(const std::vector<int16_t>& words, int count) {
  std::vector<int> bytes;
  for (int i = 0; i < count; ++i) {
    // The unsigned cast stops sign extension: for a word holding 0x8000, w >> 8 must give 0x80 and
    // not a negative number.
    const auto w = static_cast<uint16_t>(words[i / 2]);
    bytes.push_back(i % 2 ? w >> 8 : w & 0xFF);
  }
  return bytes;
}

// Pixel (c, r) of a block, read straight from its layout.
int BlockPixel(const std::vector<int16_t>& words, int c, int r) {
  // Words 0 and 1 hold width and height, so pixel data starts at byte 4. A row is four runs, one
  // per colour bit, each padded to whole bytes. For c = 8, r = 1 in a block 9 wide, run is 2 and
  // colour bit 1 sits at offset 4 + (1 * 4 + 1) * 2 + 1 = 15: the high byte of word 7, top bit.
  const int w = static_cast<uint16_t>(words[0]);
  const int run = (w + 7) / 8;
  int colour = 0;
  for (int k = 0; k < 4; ++k) {
    const int offset = 4 + (r * 4 + k) * run + c / 8;
    const auto word = static_cast<uint16_t>(words[offset / 2]);
    const int byte = offset % 2 ? word >> 8 : word & 0xFF;
    colour |= ((byte >> (7 - c % 8)) & 1) << k;
  }
  return colour;
}

// Writes to the active page, so a caller that wants another page must choose it first.
void RandomPage(std::mt19937& random) {
  for (int k = 0; k < 4; ++k) {
    Plane plane;
    for (auto& b : plane) b = static_cast<uint8_t>(random());
    WritePagePlane(State().activePage, k, plane);
  }
}

// A refusal by GetBlock leaves through here and the array is lost, so tests that inspect the array
// after a failure build their own.
std::vector<int16_t> Cut(Point a, Point b, size_t words = 8001) {
  std::vector<int16_t> array(words, kSentinel);
  GetBlock(a, b, array);
  return array;
}

}  // namespace

TEST_F(DisplayTest, OnePixelBlockLayout) {
  DrawLine({0, 0}, {20, 20}, 15, {}, LineKind::FilledBox);
  SetPixel({7, 3}, 13);  // 1101
  const auto block = Cut({7, 3}, {7, 3});
  // A single pixel still takes a whole byte in each run: 4 + 4 = 8 bytes. Colour 13 sets bits 0, 2
  // and 3, hence 0x80 in those runs, and the white neighbours must not show in the seven padding
  // bits. Bytes 8 and 9 are still sentinel.
  EXPECT_EQ(BlockBytes(block, 10),
            (std::vector<int>{1, 0, 1, 0, 0x80, 0x00, 0x80, 0x80, 0x5A, 0x5A}));
  EXPECT_EQ(block[0], 1);
  EXPECT_EQ(block[1], 1);
}

TEST_F(DisplayTest, NineByTwoBlockLayout) {
  DrawLine({0, 0}, {319, 199}, 15, {}, LineKind::FilledBox);
  DrawLine({9, 0}, {9, 1}, 0, {}, LineKind::Line);  // right neighbours must not leak in
  SetPixel({8, 1}, 6);                              // 0110 in the last column
  const auto block = Cut({0, 0}, {8, 1});
  // Nine pixels need two bytes per run, and the second holds just column 8 in its top bit. White
  // gives 0x80 in all four runs; colour 6 in row 1 leaves runs 0 and 3 at 0x00.
  const std::vector<int> row0 = {0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80};
  const std::vector<int> row1 = {0xFF, 0x00, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x00};
  std::vector<int> expected = {9, 0, 2, 0};
  expected.insert(expected.end(), row0.begin(), row0.end());
  expected.insert(expected.end(), row1.begin(), row1.end());
  expected.insert(expected.end(), {0x5A, 0x5A});
  EXPECT_EQ(BlockBytes(block, 22), expected);
}

TEST_F(DisplayTest, BlockRunsStartAtTheRectanglesLeftEdge) {
  DrawLine({0, 0}, {40, 0}, 15, {}, LineKind::Line);
  SetPixel({12, 0}, 0);
  SetPixel({13, 0}, 1);
  SetPixel({20, 0}, 8);
  SetPixel({21, 0}, 0);
  // Pixel 13 is bit 2 of its byte on the page but must become bit 7 of the run, so the copy has to
  // shift across byte borders.
  const auto block = Cut({13, 0}, {21, 0});
  // Nine pixels: 1, six whites, 8, 0.
  EXPECT_EQ(BlockBytes(block, 12),
            (std::vector<int>{9, 0, 1, 0, 0xFE, 0x00, 0x7E, 0x00, 0x7E, 0x00, 0x7F, 0x00}));
}

TEST_F(DisplayTest, BlockCornersInEitherOrder) {
  std::mt19937 random(7);
  RandomPage(random);
  const auto forward = Cut({5, 10}, {20, 30});
  EXPECT_EQ(State().graphicsCursor, (Point{20, 30}));
  // The cursor follows the second argument as given, not the sorted corner, while the array must
  // not depend on the order.
  const auto backward = Cut({20, 30}, {5, 10});
  EXPECT_EQ(State().graphicsCursor, (Point{5, 10}));
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(forward[0], 16);
  EXPECT_EQ(forward[1], 21);
}

TEST_F(DisplayTest, GetBlockRefusals) {
  std::mt19937 random(11);
  RandomPage(random);
  struct Case {
    Point a, b;
    size_t words;
  } cases[] = {
      {{0, 0}, {15, 15}, 65},      // needs 132 bytes, 66 words
      {{0, 0}, {168, 181}, 8001},  // 16020 bytes: more than the stamp tool's buffer
      {{0, 0}, {0, 0}, 3},
      {{-1, 0}, {5, 5}, 8001},  // rectangles reaching off the page
      {{315, 0}, {320, 5}, 8001},
      {{10, 199}, {12, 200}, 8001},
      {{-32768, -32768}, {32767, 32767}, 8001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << "-" << c.b.x << "," << c.b.y);
    std::vector<int16_t> array(c.words, kSentinel);
    // A refusal leaves the whole array as it was, yet the cursor still moves to the second corner.
    ExpectFailure(core::kIllegalFunctionCall, [&] { GetBlock(c.a, c.b, array); });
    EXPECT_EQ(array, std::vector<int16_t>(c.words, kSentinel));
    EXPECT_EQ(State().graphicsCursor, c.b);
  }
  // Exactly big enough is enough, and nothing past the block is written.
  const auto fits = Cut({0, 0}, {15, 15}, 67);
  // The 16 by 16 block fills words 0 to 65, so word 66 is the spare one that must keep its
  // sentinel.
  EXPECT_EQ(fits[66], kSentinel);
  EXPECT_EQ(Cut({0, 0}, {167, 181})[0], 168);  // 16020 - 4*182 bytes: fits in 8001 words
}

TEST_F(DisplayTest, PutBlockMustLieOnThePage) {
  std::mt19937 random(3);
  RandomPage(random);
  const auto block = Cut({0, 0}, {15, 15});
  ChooseScreenPages(1, 0);
  // 304 + 16 = 320 and 184 + 16 = 200, so this is the last position that fits; one pixel further
  // right or down is refused below instead of being clipped.
  PutBlock({304, 184}, block);
  EXPECT_EQ(State().graphicsCursor, (Point{304, 184}));
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) ASSERT_EQ(GetPixel(304 + c, 184 + r), BlockPixel(block, c, r));

  const Page before = ActivePageData();
  const Point refused[] = {{305, 184}, {304, 185}, {-1, 0}, {0, -1}, {32767, 32767}};
  for (Point p : refused) {
    ExpectFailure(core::kIllegalFunctionCall, [&] { PutBlock(p, block); });
    EXPECT_EQ(State().graphicsCursor, p);
  }
  // One comparison after all the refusals shows that none of them drew even part of the block.
  EXPECT_TRUE(ActivePageData() == before);
}

// A header that claims more than the array holds is refused before anything is read.
TEST_F(DisplayTest, PutBlockRefusesShortArrays) {
  const Page before = ActivePageData();
  // The header asks for 4 + 16 * 4 * 2 = 132 bytes, but six words hold 12.
  std::vector<int16_t> array = {16, 16, -1, -1, -1, -1};
  ExpectFailure(core::kIllegalFunctionCall, [&] { PutBlock({0, 0}, array); });
  std::vector<int16_t> oneWord = {1};
  ExpectFailure(core::kIllegalFunctionCall, [&] { PutBlock({0, 0}, oneWord); });
  ExpectFailure(core::kIllegalFunctionCall, [&] { PutBlock({0, 0}, std::span<const int16_t>{}); });
  // Read as unsigned, -1 is 65535 in both directions, far more than the four bytes of data here.
  std::vector<int16_t> huge = {-1, -1, 0, 0};
  ExpectFailure(core::kIllegalFunctionCall, [&] { PutBlock({0, 0}, huge); });
  // An exact fit works: 9 x 1 needs 12 bytes.
  std::vector<int16_t> nine = {9, 1, -1, -1, -1, -1};
  PutBlock({0, 0}, nine);
  // The last byte of each run is 0xFF, but just its top bit belongs to the block; pixels 9 to 15
  // must stay 0 although their padding bits are set.
  EXPECT_EQ(PixelsNot(0),
            (PixelSet{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}));
  EXPECT_FALSE(ActivePageData() == before);
}

// Random pages, random rectangles pasted at random places: the block's pixels land exactly,
// and every other pixel, including those sharing a byte with the block's edges, stays.
TEST_F(DisplayTest, BlocksRoundTripAndKeepTheirNeighbours) {
  // The fixed seed makes a failing trial number repeatable.
  std::mt19937 random(2024);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int trial = 0; trial < 300; ++trial) {
    ChooseScreenPages(0, 0);
    RandomPage(random);
    // Every third trial may span the full page width; even 320 by 50 needs only 4 + 50 * 4 * 40 =
    // 8004 bytes, which fits Cut's default array.
    const int w = pick(1, trial % 3 == 0 ? 320 : 24), h = pick(1, trial % 3 == 0 ? 50 : 12);
    const Point a{int16_t(pick(0, kWidth - w)), int16_t(pick(0, kHeight - h))};
    const Point b{int16_t(a.x + w - 1), int16_t(a.y + h - 1)};
    const auto block = Cut(trial % 2 ? a : b, trial % 2 ? b : a);

    // Back where it came from: nothing changes.
    const Page cut = ActivePageData();
    PutBlock(a, block);
    ASSERT_TRUE(ActivePageData() == cut) << trial;

    // Somewhere else on another random page.
    ChooseScreenPages(2, 0);
    RandomPage(random);
    const Page under = ActivePageData();
    const int px = pick(0, kWidth - w), py = pick(0, kHeight - h);
    PutBlock({int16_t(px), int16_t(py)}, block);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= px && x < px + w && y >= py && y < py + h;
        const int expected = inside ? BlockPixel(block, x - px, y - py) : PixelAt(under, x, y);
        ASSERT_EQ(GetPixel(x, y), expected) << trial << " at " << x << "," << y;
      }
    ChooseScreenPages(0, 0);
    // Page 0 still holds the source, since the paste went to page 2. Comparing it with the block
    // checks GetBlock without help from PutBlock.
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c)
        ASSERT_EQ(BlockPixel(block, c, r), GetPixel(a.x + c, a.y + r)) << trial;
  }
}
