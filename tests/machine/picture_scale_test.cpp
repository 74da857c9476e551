/*
 * Checks how the page picture is scaled into a window, from the mapping of a single axis up to
 * whole draws. An axis is a list of taps, one per output pixel, each holding a source pixel and
 * the weight given to the pixel after it. The draw tests keep the window as a plain pixel buffer
 * and take what a new scaler draws as the reference for one that has drawn before. Resize comes
 * before Draw there, and what a later Draw writes depends on what the earlier one showed.
 */
#include "machine/host/picture_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using machine::BlendArgb;
using machine::DrawRect;
using machine::kPageHeight;
using machine::kPageWidth;
using machine::OutputSpan;
using machine::ScaleAxis;
using machine::ScaledPicture;
using machine::ScaleTap;
using machine::Span;

namespace {

struct WindowSize {
  int w, h;
};
// The sizes mix whole and fractional blocks: over 320 columns, a width of 640 gives 2 output
// pixels each and 800 gives 2.5.
constexpr WindowSize kSizes[] = {{320, 240},  {640, 480},   {800, 600},   {1000, 700},
                                 {1280, 960}, {1366, 768},  {1920, 1080}, {2880, 2160},
                                 {333, 251},  {3840, 2160}, {320, 200}};

}  // namespace

TEST(PictureScale, SmallAxesByHand) {
  struct Case {
    int count, multiple, size;
    std::vector<ScaleTap> taps;
  };
  // Weights are in 256ths. For 3 x2 -> 5, one output pixel spans 6 / 5 = 1.2 enlarged pixels, so
  // output 1 samples at 1.5 * 1.2 - 0.5 = 1.3. That lies between enlarged pixel 1 (source 0) and 2
  // (source 1), and 0.3 * 256 = 76.8 rounds to 77. Where both neighbours come from the same source
  // pixel, as throughout 2 x3 -> 4, the weight is 0.
  const Case cases[] = {
      {4, 1, 4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},  // one to one
      {2, 3, 4, {{0, 0}, {0, 0}, {1, 0}, {1, 0}}},  // 6 shrunk to 4: blocks of two
      {2, 2, 3, {{0, 0}, {0, 128}, {1, 0}}},        // the middle pixel straddles the edge
      {3, 2, 5, {{0, 0}, {0, 77}, {1, 0}, {1, 179}, {2, 0}}},  // centres at 1.3 and 3.7 of 6
                                                               // straddle the edges
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleAxis(c.count, c.multiple, c.size), c.taps)
        << c.count << " x" << c.multiple << " -> " << c.size;
  }
}

TEST(PictureScale, EveryBlockIsCrispAndBlendsOnlyAtItsEdge) {
  for (const WindowSize size : kSizes) {
    ScaledPicture picture;
    picture.Resize(size.w, size.h);
    const DrawRect rect = picture.Rect();
    // Holds a reference to the picture's own taps, so the picture must outlive it and keep its
    // size while the axis is checked.
    struct Axis {
      const std::vector<ScaleTap>& taps;
      int count, length;
    };
    for (const Axis axis : {Axis{picture.Columns(), kPageWidth, rect.width},
                            Axis{picture.Rows(), kPageHeight, rect.height}}) {
      ASSERT_EQ(static_cast<int>(axis.taps.size()), axis.length);
      std::vector<int> plain(axis.count);
      int previous = 0;
      int edges = 0;
      for (const ScaleTap& tap : axis.taps) {
        ASSERT_GE(tap.source, previous) << size.w << "x" << size.h;
        // A tap with a weight also reads source + 1, so that pixel has to exist too; only an
        // unblended tap may stand on the last source pixel.
        ASSERT_LT(tap.source + (tap.weight > 0), axis.count);
        ASSERT_GE(tap.weight, 0);
        ASSERT_LT(tap.weight, machine::kBlendWhole);
        previous = tap.source;
        if (tap.weight == 0) ++plain[tap.source];
        edges += tap.weight > 0;
      }
      // Each picture pixel shows as a block of about length / count plain pixels, and no
      // more than one output pixel blends across any block edge.
      for (int s = 0; s < axis.count; ++s) {
        // The division is in whole numbers: 800 over 320 gives 2, so one plain pixel per block is
        // enough. On an axis shorter than the page it gives 0, and the bound of -1 then holds for
        // any count.
        EXPECT_GE(plain[s], axis.length / axis.count - 1) << size.w << "x" << size.h << " @" << s;
      }
      // A row of count blocks has count - 1 inner edges, and the outer two have no neighbour to
      // blend with.
      EXPECT_LE(edges, axis.count - 1) << size.w << "x" << size.h;
    }
  }
}

TEST(PictureScale, OutputSpanCoversEveryTapThatReadsTheColumns) {
  const std::vector<ScaleTap> taps = {{0, 0}, {0, 128}, {1, 0}, {1, 0}, {1, 64}, {2, 0}};
  struct Case {
    int first, last;
    Span span;
  };
  // Both ends of a span are included. Column 1 gives 1 to 4 because output 1, though based on
  // column 0, takes half its colour from column 1 and would go stale if left out.
  for (const Case c : {Case{0, 0, {0, 1}}, Case{1, 1, {1, 4}}, Case{2, 2, {4, 5}},
                       Case{0, 2, {0, 5}}, Case{1, 2, {1, 5}}}) {
    EXPECT_EQ(OutputSpan(taps, c.first, c.last), c.span) << c.first << ".." << c.last;
  }
}

TEST(PictureScale, BlendRoundsEachChannel) {
  struct Case {
    uint32_t a, b;
    int weight;
    uint32_t blend;
  };
  // Halves round up: 255 * 128 / 256 = 127.5 becomes 0x80. At weight 64 the green channel is 255 /
  // 4 = 63.75, so 0x40. Weight 255 still leaves a trace of the first colour, which is why blue
  // ends at 0xFE and not 0xFF.
  for (const Case c :
       {Case{0xFF000000, 0xFFFFFFFF, 0, 0xFF000000}, Case{0xFF000000, 0xFFFFFFFF, 128, 0xFF808080},
        Case{0xFF0000AA, 0xFF55FF00, 64, 0xFF154080},
        Case{0xFFAA5500, 0xFF5555FF, 255, 0xFF5555FE}}) {
    EXPECT_EQ(BlendArgb(c.a, c.b, c.weight), c.blend) << std::hex << c.a << " " << c.b;
  }
}

namespace {

// A picture in which neighbouring pixels differ, so every edge blend shows.
std::vector<uint32_t> Busy() {
  std::vector<uint32_t> image(kPageWidth * kPageHeight);
  for (int i = 0; i < static_cast<int>(image.size()); ++i) {
    // The unsigned factor makes the product wrap at 32 bits rather than overflow an int, and the
    // top byte is set to 0xFF to keep each pixel opaque.
    image[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8 & 0xFFFFFF);
  }
  return image;
}

// Rows are packed without padding, so w is also the row length in pixels that the tests pass to
// Draw.
struct Window {
  int w, h;
  std::vector<uint32_t> pixels;
  Window(int width, int height, uint32_t fill)
      : w(width), h(height), pixels(static_cast<size_t>(width) * height, fill) {}
};

// The window as a fresh scaler draws it whole.
Window Fresh(const std::vector<uint32_t>& image, int w, int h) {
  // The fill's top byte is 0x12 while drawn pixels have 0xFF, so a pixel the draw missed can't
  // pass for a drawn one.
  Window window(w, h, 0x12345678);
  ScaledPicture picture;
  picture.Resize(w, h);
  picture.Draw(image.data(), window.pixels.data(), w);
  return window;
}

}  // namespace

TEST(PictureScale, AFirstDrawFillsTheWholeWindowWithALetterbox) {
  const std::vector<uint32_t> image = Busy();
  Window window(1000, 700, 0x12345678);
  ScaledPicture picture;
  picture.Resize(1000, 700);
  const std::vector<DrawRect> rects = picture.Draw(image.data(), window.pixels.data(), 1000);
  EXPECT_EQ(rects, (std::vector<DrawRect>{DrawRect{0, 0, 1000, 700}}));
  const DrawRect rect = picture.Rect();
  // 700 rows at 4:3 make 933 columns, and the 67 left over put 33 on the left. The picture covers
  // columns 33 to 965, so 32 and 966 are the letterbox pixels right beside it.
  ASSERT_EQ(rect, (DrawRect{33, 0, 933, 700}));
  for (int y = 0; y < 700; ++y) {
    for (int x : {0, 32, 966, 999}) ASSERT_EQ(window.pixels[y * 1000 + x], 0xFF000000) << x;
  }
  // Corners of the picture show its corner pixels alone.
  EXPECT_EQ(window.pixels[33], image[0]);
  EXPECT_EQ(window.pixels[699 * 1000 + 965], image[kPageWidth * kPageHeight - 1]);
}

TEST(PictureScale, ALaterDrawWritesOnlyWhatShowsAChange) {
  struct Change {
    int x, y, w, h;  // a rectangle of picture pixels given a new colour
  };
  const Change changes[] = {{160, 100, 1, 1}, {0, 0, 1, 1},     {319, 199, 1, 1},
                            {10, 50, 16, 16}, {0, 120, 320, 2}, {40, 0, 1, 200}};
  // Each pair of size and change starts from a new scaler and window, so no earlier change can
  // widen or hide what the second draw writes.
  for (const WindowSize size : {WindowSize{1280, 960}, WindowSize{1366, 768},
                                WindowSize{1920, 1080}, WindowSize{333, 251}}) {
    for (const Change change : changes) {
      std::vector<uint32_t> image = Busy();
      Window window(size.w, size.h, 0);
      ScaledPicture picture;
      picture.Resize(size.w, size.h);
      picture.Draw(image.data(), window.pixels.data(), size.w);
      // Flipping all the bits changes every colour channel, whatever it held. The edit is made in
      // the same buffer the first draw was given, so the scaler can't find it by comparing
      // addresses.
      for (int y = change.y; y < change.y + change.h; ++y) {
        for (int x = change.x; x < change.x + change.w; ++x)
          image[y * kPageWidth + x] ^= 0x00FFFFFF;
      }
      const Window before = window;
      const std::vector<DrawRect> rects = picture.Draw(image.data(), window.pixels.data(), size.w);
      const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h) +
                                " change at " + std::to_string(change.x) + "," +
                                std::to_string(change.y);
      ASSERT_FALSE(rects.empty()) << where;
      EXPECT_EQ(window.pixels, Fresh(image, size.w, size.h).pixels) << where;
      // Nothing outside the rectangles written changed, and they hold little more than the
      // changed pixels' blocks and their blended edges.
      const DrawRect rect = picture.Rect();
      const double blockW = static_cast<double>(rect.width) / kPageWidth;
      const double blockH = static_cast<double>(rect.height) / kPageHeight;
      long area = 0;
      for (const DrawRect& r : rects) area += static_cast<long>(r.width) * r.height;
      const auto written = [&rects](int x, int y) {
        for (const DrawRect& r : rects) {
          if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height)
            return true;
        }
        return false;
      };
      // This works one way only: a changed pixel must lie in a returned rectangle, but a rectangle
      // may also hold pixels that kept their colour.
      for (size_t i = 0; i < window.pixels.size(); ++i) {
        if (window.pixels[i] == before.pixels[i]) continue;
        const int x = static_cast<int>(i % size.w);
        const int y = static_cast<int>(i / size.w);
        ASSERT_TRUE(written(x, y)) << where << " pixel " << x << "," << y;
      }
      // The 2 allows one blended pixel on either side. At 1280x960 a block is 4 by 4.8, so a
      // single changed pixel may cost at most 6 * 6.8 = 40.8 output pixels.
      EXPECT_LE(area, (change.w * blockW + 2) * (change.h * blockH + 2)) << where;
    }
  }
}

TEST(PictureScale, AnUnchangedImageWritesNothingUntilInvalidated) {
  const std::vector<uint32_t> image = Busy();
  Window window(640, 480, 0);
  ScaledPicture picture;
  picture.Resize(640, 480);
  picture.Draw(image.data(), window.pixels.data(), 640);
  // The scaler compares images, not the window, so it doesn't notice this overwrite. A caller
  // whose window has lost its pixels has to call Invalidate to get them drawn again.
  window.pixels.assign(window.pixels.size(), 0x12345678);
  EXPECT_TRUE(picture.Draw(image.data(), window.pixels.data(), 640).empty());
  EXPECT_EQ(window.pixels[240 * 640 + 320], 0x12345678u);
  picture.Invalidate();
  EXPECT_EQ(picture.Draw(image.data(), window.pixels.data(), 640),
            (std::vector<DrawRect>{DrawRect{0, 0, 640, 480}}));
  EXPECT_EQ(window.pixels, Fresh(image, 640, 480).pixels);
}
