#pragma once
// How the 320x200 picture fills its 4:3 rectangle of a window, column by column and row by
// row. The look: the picture enlarged to blocks of whole pixels at the smallest whole multiple
// that covers the rectangle both ways, then shrunk linearly to it. So an output pixel inside a
// block is that picture pixel alone, and only one whose area crosses a block's edge blends the
// two pixels on either side. Working that out per column and row once lets a host scale in one
// pass, and redraw only the window pixels that show a changed picture pixel.
#include <cstdint>
#include <vector>

#include "machine/host/window_mapping.h"
#include "machine/pc/screen_format.h"

namespace machine {

// Weights are in 256ths.
inline constexpr int kBlendWhole = 256;

// One output column or row: picture pixel `source` with `weight` of `source + 1` blended in
// (0: `source` alone).
struct ScaleTap {
  int source = 0;
  int weight = 0;
  bool operator==(const ScaleTap&) const = default;
};

// The smallest whole multiple of the picture at least as large as `rect` both ways, so the
// linear shrink never enlarges and each picture pixel stays a crisp block.
int EnlargedMultiple(const DrawRect& rect);

// The taps of `size` output pixels showing `count` picture pixels enlarged `multiple` times
// each (count * multiple >= size > 0), sampled at the output pixels' centres.
std::vector<ScaleTap> ScaleAxis(int count, int multiple, int size);

// An inclusive run of output pixels along an axis; empty when first > last.
struct Span {
  int first = 0;
  int last = -1;
  bool Empty() const { return first > last; }
  bool operator==(const Span&) const = default;
};

// The output pixels whose taps read any picture pixel in first..last.
Span OutputSpan(const std::vector<ScaleTap>& taps, int first, int last);

// Two 0xAARRGGBB pixels, `weight` 256ths of the second, rounded per channel.
inline uint32_t BlendArgb(uint32_t a, uint32_t b, int weight) {
  const uint32_t w = static_cast<uint32_t>(weight);
  const uint32_t v = kBlendWhole - w;
  const uint32_t redBlue = ((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8;
  const uint32_t alphaGreen =
      ((a >> 8 & 0x00FF00FFu) * v + (b >> 8 & 0x00FF00FFu) * w + 0x00800080u) >> 8;
  return (redBlue & 0x00FF00FFu) | ((alphaGreen & 0x00FF00FFu) << 8);
}

// The picture scaled into a window's pixels (0xAARRGGBB, or any 32-bit layout whose channels
// are bytes), keeping what it drew, so each draw writes only what changed.
class ScaledPicture {
 public:
  // The window's size in pixels; the next Draw draws all of it again.
  void Resize(int windowW, int windowH);
  // The window's pixels are no longer what was drawn: the next Draw draws all of it again.
  void Invalidate() { whole_ = true; }

  // Draws `image` (320x200, row by row) into `window` (`pitch` pixels a row, of the size
  // given to Resize) where it differs from the image drawn last; after Resize or Invalidate
  // the whole window, letterbox black. With `rows`, only those picture rows can differ.
  // Returns the window rectangles written.
  std::vector<DrawRect> Draw(const uint32_t* image, uint32_t* window, int pitch,
                             const RowSet* rows = nullptr);

  const DrawRect& Rect() const { return rect_; }
  const std::vector<ScaleTap>& Columns() const { return columns_; }
  const std::vector<ScaleTap>& Rows() const { return rows_; }

 private:
  // Writes output rows first..last (of the rectangle), columns `span` of it.
  void DrawRows(const uint32_t* image, int first, int last, Span span, uint32_t* window, int pitch);
  void DrawLetterbox(uint32_t* window, int pitch) const;

  int windowW_ = 0;
  int windowH_ = 0;
  DrawRect rect_{};
  std::vector<ScaleTap> columns_;
  std::vector<ScaleTap> rows_;
  bool whole_ = true;
  std::vector<uint32_t> drawn_ = std::vector<uint32_t>(kPageWidth * kPageHeight);
  std::vector<uint32_t> blended_ = std::vector<uint32_t>(kPageWidth);
};

}  // namespace machine
