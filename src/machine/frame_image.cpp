#include "machine/frame_image.h"

#include <cstring>

namespace machine {

namespace {

// For each plane, a byte of that plane spread into eight colour-index bytes (leftmost pixel
// in the lowest byte), so four lookups OR-ed give the indices of eight pixels.
struct SpreadTables {
  uint64_t plane[4][256];
  SpreadTables() {
    for (int k = 0; k < 4; ++k)
      for (int v = 0; v < 256; ++v) {
        uint64_t spread = 0;
        for (int i = 0; i < 8; ++i)
          if (v & (0x80 >> i)) spread |= uint64_t{1} << (8 * i + k);
        plane[k][v] = spread;
      }
  }
};

// Two colour indices (low nibble the left pixel) to two ARGB pixels at once.
struct PairTable {
  uint64_t pair[256];
  PairTable() {
    for (int v = 0; v < 256; ++v)
      pair[v] = kPaletteArgb[v & 15] | (uint64_t{kPaletteArgb[v >> 4]} << 32);
  }
};

const SpreadTables kSpread;
const PairTable kPairs;

}  // namespace

void ConvertPlanesToArgb(const PlaneView& planes, uint32_t* out) {
  const uint8_t* p0 = planes.plane[0];
  const uint8_t* p1 = planes.plane[1];
  const uint8_t* p2 = planes.plane[2];
  const uint8_t* p3 = planes.plane[3];
  for (int i = 0; i < kPlaneBytes; ++i) {
    const uint64_t indices = kSpread.plane[0][p0[i]] | kSpread.plane[1][p1[i]] |
                             kSpread.plane[2][p2[i]] | kSpread.plane[3][p3[i]];
    // Pack neighbouring pixels' indices into one byte each: pixel 2j low, 2j+1 high.
    const uint64_t packed = indices | (indices >> 4);
    uint64_t quad[4];
    for (int j = 0; j < 4; ++j) quad[j] = kPairs.pair[(packed >> (16 * j)) & 0xFF];
    std::memcpy(out + 8 * i, quad, sizeof quad);
  }
}

}  // namespace machine
