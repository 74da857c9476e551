#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "machine/pc/frame_image.h"

namespace {

// One colour per pixel, read pixel by pixel from the planes.
uint32_t Expected(const std::vector<uint8_t>& planes, int pixel) {
  const int colour = machine::PlanePixel(machine::PlanesInOrder(planes.data()),
                                         pixel % machine::kPageWidth, pixel / machine::kPageWidth);
  return machine::kPaletteArgb[colour];
}

}  // namespace

TEST(FrameImage, EveryPixelGetsItsPaletteColour) {
  std::mt19937 random(3);
  std::vector<uint8_t> planes(machine::kPlaneCount * machine::kPlaneBytes);
  for (auto& b : planes) b = static_cast<uint8_t>(random());
  // Pin each colour at a known place too: pixel c of row 0 has colour c.
  for (int c = 0; c < 16; ++c)
    for (int k = 0; k < machine::kPlaneCount; ++k) {
      uint8_t& b = planes[k * machine::kPlaneBytes + c / 8];
      const uint8_t bit = uint8_t(0x80 >> (c % 8));
      b = (c >> k) & 1 ? (b | bit) : (b & ~bit);
    }
  const machine::PlaneView view = machine::PlanesInOrder(planes.data());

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
