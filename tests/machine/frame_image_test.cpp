#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "machine/pc/frame_image.h"

namespace {

// One colour per pixel, by the plane bits directly.
uint32_t Expected(const std::vector<uint8_t>& planes, int pixel) {
  const int byte = pixel / 8, bit = 7 - pixel % 8;
  int colour = 0;
  for (int k = 0; k < 4; ++k) colour |= ((planes[k * machine::kPlaneBytes + byte] >> bit) & 1) << k;
  return machine::kPaletteArgb[colour];
}

}  // namespace

TEST(FrameImage, EveryPixelGetsItsPaletteColour) {
  std::mt19937 random(3);
  std::vector<uint8_t> planes(4 * machine::kPlaneBytes);
  for (auto& b : planes) b = static_cast<uint8_t>(random());
  // Pin each colour at a known place too: pixel c of row 0 has colour c.
  for (int c = 0; c < 16; ++c)
    for (int k = 0; k < 4; ++k) {
      uint8_t& b = planes[k * machine::kPlaneBytes + c / 8];
      const uint8_t bit = uint8_t(0x80 >> (c % 8));
      b = (c >> k) & 1 ? (b | bit) : (b & ~bit);
    }
  machine::PlaneView view;
  for (int k = 0; k < 4; ++k) view.plane[k] = planes.data() + k * machine::kPlaneBytes;

  std::vector<uint32_t> fast(machine::kFramePixels), portable(machine::kFramePixels);
  machine::ConvertPlanesToArgb(view, fast.data());
  machine::testing_only::ConvertPlanesToArgbPortable(view, portable.data());
  EXPECT_EQ(fast[6], 0xFFAA5500u);  // brown, the one colour off the bit pattern
  for (int c = 0; c < 16; ++c) EXPECT_EQ(fast[c], machine::kPaletteArgb[c]);
  for (int p = 0; p < machine::kFramePixels; ++p) {
    ASSERT_EQ(fast[p], Expected(planes, p)) << "pixel " << p;
    ASSERT_EQ(portable[p], Expected(planes, p)) << "pixel " << p;
  }
}
