#pragma once
// Any image as a picture's page, as quortel-import takes a PNG and a host takes the
// images it decodes itself: fitted into the 4:3 screen with its own shape kept, the rest
// white, each pixel the palette colour nearest to the image pixels it covers.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace exchange {

// A photo of a few tens of megapixels still fits; an image that claims more is refused before
// its pixels are held in memory.
inline constexpr uint64_t kLargestImport = uint64_t{1} << 25;

// Opaque pixels row by row, `stride` bytes from one to the next, each starting R, G, B.
struct RgbPixels {
  const uint8_t* bytes = nullptr;
  int64_t width = 0;
  int64_t height = 0;
  int stride = 3;
};

// The page's colour numbers (0-15), row by row.
using PageColours = std::vector<uint8_t>;

// The whole page the image makes. An image of the page's own size (320x200) is the page
// itself, pixel for pixel; any other's pixels are taken as square, the page's as 1.2 times
// taller than wide.
PageColours FitToPage(const RgbPixels& image);

// Pixels as R, G, B, A (not premultiplied) made opaque in place, as they show over white:
// for 8-bit pixels the values libpng gives quortel-import.
void OverWhite(uint8_t* rgba, size_t pixels);

}  // namespace exchange
