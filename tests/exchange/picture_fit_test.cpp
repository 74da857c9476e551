// Images fitted onto the page without libpng, as a host that decodes images itself fits them,
// against quortel-import's own reading of the same pixels as a PNG.
#include "exchange/picture_fit.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "display_fixture.h"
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
  // A PNG of the pixels in one of libpng's formats, with a colormap for the indexed ones.
  std::string WritePng(int width, int height, png_uint_32 format, const Bytes& pixels,
                       const Bytes& colormap = {}) {
    const std::string path = (folder_.Path() / "in.png").string();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 4);
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0,
                                        colormap.empty() ? nullptr : colormap.data()));
    return path;
  }
  std::string WriteRgbaPng(int width, int height, const Bytes& rgba) {
    return WritePng(width, height, PNG_FORMAT_RGBA, rgba);
  }

  ScopedTempFolder folder_{"quortel-fit"};
};

// The page quortel-import makes of the PNG, and the one fitted from the pixels a browser
// decodes from it (straight RGBA).
void ExpectTheSamePage(const std::string& png, Bytes rgba, int width, int height) {
  std::string error;
  ASSERT_TRUE(exchange::ReadPngOntoPage(png, error)) << error;
  const std::vector<int16_t> imported = PageColours();
  exchange::OverWhite(rgba.data(), rgba.size() / 4);
  const exchange::PageColours fitted = exchange::FitToPage({rgba.data(), width, height, 4});
  EXPECT_EQ(std::vector<int16_t>(fitted.begin(), fitted.end()), imported);
}

TEST_F(PictureFit, DecodedPixelsFitAsTheSamePngImports) {
  enum class Kind { Opaque, SeeThrough, GreyAndAlpha, IndexedWithAlpha };
  struct Case {
    const char* what;
    int width, height;
    Kind kind;
  } cases[] = {
      // The page itself, larger and smaller than it, wider and narrower than 4:3.
      {"the page's size", 320, 200, Kind::Opaque},
      {"larger", 640, 480, Kind::Opaque},
      {"smaller", 37, 23, Kind::Opaque},
      {"wide", 1000, 300, Kind::Opaque},
      {"tall", 200, 900, Kind::Opaque},
      // Transparency in each way a PNG can have it.
      {"RGBA", 500, 400, Kind::SeeThrough},
      {"grey and alpha", 400, 300, Kind::GreyAndAlpha},
      {"a palette with alpha", 333, 222, Kind::IndexedWithAlpha},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gradients with noise, so the spans' means land on many colours.
    std::mt19937 random(static_cast<unsigned>(c.width * 7 + c.height));
    Bytes rgba, file, colormap;
    if (c.kind == Kind::IndexedWithAlpha)
      for (int i = 0; i < 256 * 4; ++i) colormap.push_back(static_cast<uint8_t>(random()));
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const auto r = static_cast<uint8_t>(x * 255 / c.width);
        const auto g = static_cast<uint8_t>(y * 255 / c.height);
        const auto b = static_cast<uint8_t>(random());
        const auto a = c.kind == Kind::Opaque ? uint8_t{255} : static_cast<uint8_t>(random());
        switch (c.kind) {
          case Kind::Opaque:
          case Kind::SeeThrough:
            file.insert(file.end(), {r, g, b, a});
            rgba.insert(rgba.end(), {r, g, b, a});
            break;
          case Kind::GreyAndAlpha:
            file.insert(file.end(), {b, a});
            rgba.insert(rgba.end(), {b, b, b, a});
            break;
          case Kind::IndexedWithAlpha:
            file.push_back(b);
            rgba.insert(rgba.end(), &colormap[4 * b], &colormap[4 * b] + 4);
            break;
        }
      }
    const png_uint_32 format = c.kind == Kind::GreyAndAlpha       ? PNG_FORMAT_GA
                               : c.kind == Kind::IndexedWithAlpha ? PNG_FORMAT_RGBA_COLORMAP
                                                                  : PNG_FORMAT_RGBA;
    ExpectTheSamePage(WritePng(c.width, c.height, format, file, colormap), rgba, c.width, c.height);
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
  for (size_t i = 0; i < 256 * 256; ++i) {
    ASSERT_EQ(rgba[4 * i + 3], 255);
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(rgba[4 * i + c], byLibpng[3 * i + c])
          << "value " << i % 256 << " alpha " << i / 256 << " channel " << c;
  }
}

}  // namespace
