#include "machine/pc/pointer_arrow.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "machine/pc/frame_image.h"

namespace {

constexpr uint32_t kUntouched = 0x12345678;
constexpr uint32_t kBlack = machine::kPaletteArgb[0];
constexpr uint32_t kWhite = machine::kPaletteArgb[15];
constexpr int kGuard = 4096;
constexpr int W = machine::kPageWidth;
constexpr int H = machine::kPageHeight;

// A page-sized image with guard pixels before and after it, so a stray write shows even
// without the sanitizer.
struct GuardedImage {
  std::vector<uint32_t> store =
      std::vector<uint32_t>(machine::kFramePixels + 2 * kGuard, kUntouched);
  uint32_t* image() { return store.data() + kGuard; }
  uint32_t at(int x, int y) { return image()[y * W + x]; }
  bool GuardsIntact() const {
    for (int i = 0; i < kGuard; ++i) {
      if (store[i] != kUntouched || store[store.size() - 1 - i] != kUntouched) return false;
    }
    return true;
  }
  int Changed() const {
    int n = 0;
    for (int i = kGuard; i < kGuard + machine::kFramePixels; ++i) n += store[i] != kUntouched;
    return n;
  }
};

}  // namespace

TEST(PointerArrow, TipIsTheHotspotAndTheWhiteBodyHasABlackEdge) {
  GuardedImage img;
  machine::DrawPointerArrow(img.image(), 100, 50);
  EXPECT_EQ(img.at(100, 50), kBlack);
  EXPECT_EQ(img.at(99, 50), kUntouched);
  EXPECT_EQ(img.at(100, 49), kUntouched);
  EXPECT_EQ(img.at(101, 50), kUntouched);
  int white = 0;
  for (int y = 50; y < 66; ++y)
    for (int x = 100; x < 116; ++x) {
      if (img.at(x, y) != kWhite) continue;
      ++white;
      // Every neighbour of the body is body or edge: the outline is closed.
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const uint32_t n = img.at(x + dx, y + dy);
        EXPECT_TRUE(n == kWhite || n == kBlack) << x << "," << y;
      }
    }
  EXPECT_GT(white, 30);
  // Nothing outside its 16x16 cell.
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const bool inCell = x >= 100 && x < 116 && y >= 50 && y < 66;
      if (!inCell) {
        ASSERT_EQ(img.at(x, y), kUntouched) << x << "," << y;
      }
    }
  }
}

TEST(PointerArrow, ClipsAtEveryEdgeOfTheImage) {
  struct Case {
    int x, y;
    int changed;  // -1: some, but not the whole arrow
  };
  GuardedImage whole;
  machine::DrawPointerArrow(whole.image(), 100, 50);
  const int full = whole.Changed();
  const Case cases[] = {
      {W - 1, H - 1, 1},  // only the tip is on the image
      {W - 1, 0, -1},     // the left column of the arrow along the right edge
      {0, H - 1, -1},     // the top row along the bottom edge
      {-7, -15, 1},       // only the last pixel of the stem's end reaches (0, 0)
      {-16, 0, 0},
      {0, -16, 0},
      {W, 0, 0},
      {0, H, 0},
      {-5, 100, -1},
      {100, -5, -1},
      {W - 10, H - 10, -1},
      {0, 0, full},
      {W - 16, H - 16, full},  // the last place it fits whole
      {INT_MIN, INT_MIN, 0},
      {INT_MAX, INT_MAX, 0},
      {INT_MIN, 100, 0},
      {100, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    GuardedImage img;
    machine::DrawPointerArrow(img.image(), c.x, c.y);
    EXPECT_TRUE(img.GuardsIntact()) << c.x << "," << c.y;
    if (c.changed >= 0) {
      EXPECT_EQ(img.Changed(), c.changed) << c.x << "," << c.y;
    } else {
      EXPECT_GT(img.Changed(), 0) << c.x << "," << c.y;
      EXPECT_LT(img.Changed(), full) << c.x << "," << c.y;
    }
  }
  EXPECT_EQ(GuardedImage{}.Changed(), 0);
}
