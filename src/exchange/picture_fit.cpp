#include "exchange/picture_fit.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "display/display.h"
#include "exchange/page_image.h"
#include "machine/pc/frame_image.h"

namespace exchange {

namespace {

constexpr int kPaletteSize = static_cast<int>(machine::kPaletteArgb.size());
constexpr int kWhite = 15;

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// By distance in RGB; on a tie the lower colour number.
int NearestColour(int r, int g, int b) {
  int best = 0;
  long bestDistance = LONG_MAX;
  for (int c = 0; c < kPaletteSize; ++c) {
    const uint32_t argb = machine::kPaletteArgb[c];
    const long dr = r - Channel(argb, 16), dg = g - Channel(argb, 8), db = b - Channel(argb, 0);
    const long distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = c;
      bestDistance = distance;
    }
  }
  return best;
}

// The source pixels that stand for target pixel t when `source` pixels are laid over `target`
// ones: those whose centres fall inside it, or when none does (enlarging), the one under its
// centre. Every source pixel belongs to at most one target pixel.
struct Span {
  int64_t first = 0;
  int64_t end = 0;
};
Span SourceSpan(int64_t t, int64_t target, int64_t source) {
  // The first source pixel whose centre is at or right of target pixel t's left edge.
  const auto firstCentreFrom = [&](int64_t edge) {
    const int64_t numerator = 2 * edge * source - target, denominator = 2 * target;
    return numerator <= 0 ? int64_t{0} : (numerator + denominator - 1) / denominator;
  };
  Span span{firstCentreFrom(t), firstCentreFrom(t + 1)};
  if (span.end <= span.first) {
    span.first = PixelUnderCentre(t, target, source);
    span.end = span.first + 1;
  }
  return span;
}

// Where an image lands on the page. The page fills a 4:3 screen, so its pixels are 1.2 times
// taller than wide; the image's pixels are taken as square, except that an image of the page's
// own size is the page itself.
struct Placement {
  int left = 0;
  int top = 0;
  int width = display::kWidth;
  int height = display::kHeight;
};
Placement PlaceOnScreen(int64_t width, int64_t height) {
  Placement p;
  if (width == display::kWidth && height == display::kHeight) return p;
  if (3 * width >= 4 * height) {
    // At least as wide as 4:3: the full width, and rows for its shape.
    p.height = static_cast<int>((1600 * height + 3 * width) / (6 * width));
  } else {
    // Narrower: the full height, and columns for its shape.
    p.width = static_cast<int>((480 * width + height) / (2 * height));
  }
  p.width = std::max(p.width, 1);
  p.height = std::max(p.height, 1);
  p.left = (display::kWidth - p.width) / 2;
  p.top = (display::kHeight - p.height) / 2;
  return p;
}

std::vector<Span> Spans(int target, int64_t source) {
  std::vector<Span> spans(target);
  for (int t = 0; t < target; ++t) spans[t] = SourceSpan(t, target, source);
  return spans;
}

}  // namespace

PageColours FitToPage(const RgbPixels& image) {
  const int64_t width = image.width, height = image.height;
  const Placement place = PlaceOnScreen(width, height);
  const std::vector<Span> columns = Spans(place.width, width), rows = Spans(place.height, height);
  PageColours colours(static_cast<size_t>(display::kWidth) * display::kHeight, kWhite);
  for (int py = 0; py < place.height; ++py)
    for (int px = 0; px < place.width; ++px) {
      const Span& across = columns[px];
      const Span& down = rows[py];
      uint64_t sum[3] = {};
      for (int64_t sy = down.first; sy < down.end; ++sy) {
        const uint8_t* pixel =
            &image.bytes[static_cast<size_t>((sy * width + across.first) * image.stride)];
        for (int64_t sx = across.first; sx < across.end; ++sx, pixel += image.stride)
          for (int i = 0; i < 3; ++i) sum[i] += pixel[i];
      }
      const uint64_t count =
          static_cast<uint64_t>((down.end - down.first) * (across.end - across.first));
      const auto mean = [&](int i) { return static_cast<int>((sum[i] + count / 2) / count); };
      colours[static_cast<size_t>(place.top + py) * display::kWidth + place.left + px] =
          static_cast<uint8_t>(NearestColour(mean(0), mean(1), mean(2)));
    }
  return colours;
}

void OverWhite(uint8_t* rgba, size_t pixels) {
  // Mixed in linear light as PNG readers mix a background, with each step rounded to 8 bits
  // (gamma 2.2 there and back), so that a pixel comes out as libpng gives quortel-import it.
  using Table = std::array<uint8_t, 256>;
  const auto table = [](double exponent) {
    Table t;
    for (int v = 0; v < 256; ++v)
      t[v] = static_cast<uint8_t>(std::floor(255 * std::pow(v / 255.0, exponent) + 0.5));
    return t;
  };
  static const Table toLinear = table(2.2), fromLinear = table(1 / 2.2);
  for (uint8_t* p = rgba; p != rgba + 4 * pixels; p += 4) {
    const int alpha = p[3];
    if (alpha == 255) continue;
    for (int i = 0; i < 3; ++i) {
      const int mixed = (toLinear[p[i]] * alpha + 255 * (255 - alpha) + 127) / 255;
      p[i] = fromLinear[mixed];
    }
    p[3] = 255;
  }
}

}  // namespace exchange
