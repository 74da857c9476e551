// Images fitted onto the page without libpng, as a host that decodes images itself fits them,
// against quortel-import's own reading of the same pixels as a PNG.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "exchange/picture_fit.h"
#include "exchange/png/png_import.h"
#include "temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<int16_t> PageColours() {
  std::vector<int16_t> colours;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) colours.push_back(display::GetPixel(x, y));
  return colours;
}

class PictureFit : public DisplayTest {
 protected:
  std::string WriteRgbaPng(int width, int height, const Bytes& rgba) {
    const std::string path = (folder_.Path() / "in.png").string();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr));
    return path;
  }

  ScopedTempFolder folder_{"quortel-fit"};
};

TEST_F(PictureFit, DecodedPixelsFitAsTheSamePngImports) {
  struct Size {
    int width, height;
  };
  // The page itself, larger and smaller than it, wider and narrower than 4:3.
  for (const Size size : {Size{320, 200}, Size{640, 480}, Size{37, 23}, Size{1000, 300},
                          Size{200, 900}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    // Gradients with noise, so the spans' means land on many colours.
    std::mt19937 random(static_cast<unsigned>(size.width * 7 + size.height));
    Bytes rgba;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        rgba.push_back(static_cast<uint8_t>(x * 255 / size.width));
        rgba.push_back(static_cast<uint8_t>(y * 255 / size.height));
        rgba.push_back(static_cast<uint8_t>(random()));
        rgba.push_back(255);
      }
    std::string error;
    ASSERT_TRUE(exchange::ReadPngOntoPage(WriteRgbaPng(size.width, size.height, rgba), error))
        << error;
    const std::vector<int16_t> imported = PageColours();

    exchange::OverWhite(rgba.data(), rgba.size() / 4);
    const exchange::PageColours fitted =
        exchange::FitToPage({rgba.data(), size.width, size.height, 4});
    EXPECT_EQ(std::vector<int16_t>(fitted.begin(), fitted.end()), imported);
  }
}

TEST_F(PictureFit, SeeThroughPixelsShowOverWhiteAsLibpngShowsThem) {
  // Every value under every alpha, in red; green and blue stay 0 and 255.
  Bytes rgba;
  for (int alpha = 0; alpha < 256; ++alpha)
    for (int value = 0; value < 256; ++value)
      rgba.insert(rgba.end(), {static_cast<uint8_t>(value), 0, 255, static_cast<uint8_t>(alpha)});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const std::string path = WriteRgbaPng(256, 256, rgba);
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  Bytes byLibpng(PNG_IMAGE_SIZE(image));
  const png_color white{255, 255, 255};
  ASSERT_TRUE(png_image_finish_read(&image, &white, byLibpng.data(), 0, nullptr));

  exchange::OverWhite(rgba.data(), rgba.size() / 4);
  int furthest = 0;
  for (size_t i = 0; i < 256 * 256; ++i) {
    const int alpha = static_cast<int>(i / 256);
    ASSERT_EQ(rgba[4 * i + 3], 255);
    for (int c = 0; c < 3; ++c) {
      const int mine = rgba[4 * i + c], theirs = byLibpng[3 * i + c];
      // Clear is white and opaque is as it is, exactly; between them libpng's fixed-point
      // tables differ from the exact curve by a few levels.
      if (alpha == 0 || alpha == 255) {
        ASSERT_EQ(mine, theirs) << "alpha " << alpha;
      }
      furthest = std::max(furthest, std::abs(mine - theirs));
    }
  }
  EXPECT_LE(furthest, 3);
}

}  // namespace
