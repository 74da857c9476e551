#include "machine/pc/frame_image.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// One colour per pixel, read pixel by pixel from the planes.
uint32_t Expected(const std::vector<uint8_t>& planes, int pixel) {
  const int colour = machine::PlanePixel(machine::PlanesInOrder(planes.data()),
                                         pixel % machine::kPageWidth, pixel / machine::kPageWidth);
  return machine::kPaletteArgb[colour];
}

// Every version this CPU runs, the one the program uses too, over planes of random bytes,
// of sparse and dense bits, and with each colour pinned at a known place.
TEST(FrameImage, EveryVersionGivesEachPixelItsPaletteColour) {
  const auto versions = machine::testing_only::FrameConversionsOnThisCpu();
  ASSERT_STREQ(versions.front().name, "portable");
  std::mt19937 random(3);
  for (int trial = 0; trial < 6; ++trial) {
    std::vector<uint8_t> planes(machine::kPlaneCount * machine::kPlaneBytes);
    for (auto& b : planes) {
      b = static_cast<uint8_t>(random());
      if (trial % 3 == 1) b &= static_cast<uint8_t>(random());  // mostly clear bits
      if (trial % 3 == 2) b |= static_cast<uint8_t>(random());  // mostly set
    }
    // Pixel c of row 0 has colour c.
    for (int c = 0; c < 16; ++c)
      for (int k = 0; k < machine::kPlaneCount; ++k) {
        uint8_t& b = planes[k * machine::kPlaneBytes + c / 8];
        const uint8_t bit = uint8_t(0x80 >> (c % 8));
        b = (c >> k) & 1 ? (b | bit) : (b & ~bit);
      }
    const machine::PlaneView view = machine::PlanesInOrder(planes.data());

    std::vector<uint32_t> used(machine::kFramePixels);
    machine::ConvertPlanesToArgb(view, used.data());
    EXPECT_EQ(used[6], 0xFFAA5500u);  // brown, the one colour off the bit pattern
    for (int c = 0; c < 16; ++c) EXPECT_EQ(used[c], machine::kPaletteArgb[c]);
    for (int p = 0; p < machine::kFramePixels; ++p)
      ASSERT_EQ(used[p], Expected(planes, p)) << "pixel " << p << ", trial " << trial;
    for (const auto& version : versions) {
      std::vector<uint32_t> out(machine::kFramePixels, 0x12345678);
      version.convert(view, out.data());
      for (int p = 0; p < machine::kFramePixels; ++p)
        ASSERT_EQ(out[p], Expected(planes, p))
            << version.name << ", pixel " << p << ", trial " << trial;
    }
  }
}

}  // namespace
