#include "machine/pc/pointer_arrow.h"

#include "machine/pc/frame_image.h"

namespace machine {

namespace {

// B black edge, W white body, . left alone. The tip is the top-left corner.
constexpr const char* kArrow[kArrowSize] = {
    "B...............", "BB..............", "BWB.............", "BWWB............",
    "BWWWB...........", "BWWWWB..........", "BWWWWWB.........", "BWWWWWWB........",
    "BWWWWWWWB.......", "BWWWWWBBBB......", "BWWBWWB.........", "BWB.BWWB........",
    "BB..BWWB........", "B....BWWB.......", ".....BWWB.......", "......BB........",
};

constexpr uint32_t kBlack = kPaletteArgb[0];
constexpr uint32_t kWhite = kPaletteArgb[15];

}  // namespace

void DrawPointerArrow(uint32_t* argb320x200, int x, int y) {
  // Far off the image nothing shows; checking first keeps the sums below in range.
  if (x >= kPageWidth || y >= kPageHeight || x <= -kArrowSize || y <= -kArrowSize) return;
  for (int row = 0; row < kArrowSize; ++row) {
    const int py = y + row;
    if (py < 0 || py >= kPageHeight) continue;
    for (int column = 0; column < kArrowSize; ++column) {
      const int px = x + column;
      if (px < 0 || px >= kPageWidth) continue;
      const char cell = kArrow[row][column];
      if (cell == 'B') argb320x200[py * kPageWidth + px] = kBlack;
      if (cell == 'W') argb320x200[py * kPageWidth + px] = kWhite;
    }
  }
}

}  // namespace machine
