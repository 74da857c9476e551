// Boundary fill: spans painted whole and taken first in, first out, each searching the row
// next to it for the spans it touches.
#include <array>
#include <cstdint>

#include "core/failure.h"
#include "display/display.h"
#include "display/row_words.h"

namespace display {

namespace {

using namespace row_words;
using RowBits = RowWords;

struct PendingSpan {
  int16_t row;
  int16_t left;
  int16_t right;
  int8_t step;  // -1: search the row above, +1: the row below
};

// Why the queue never runs full. A span found is a whole run between border pixels, and it
// is queued only when it holds a pixel not yet of the fill colour. It is painted at once, so
// it is never queued again: when fill equals border its pixels have joined the border,
// otherwise they now all have the fill colour and no pixel ever stops or starts being border.
// With it come at most a left and a right part of two or more pixels beyond its parent. The
// spans queued in one row are apart, each bounded by border pixels when found, and border
// pixels stay. A span of n pixels thus brings at most (n + 1) / 2 entries (one for n of 1-2,
// two for 3-4, three from 5), so a row of 320 pixels, with a pixel between each two spans,
// brings at most 160. The queue is used from the front without wrapping, so 200 rows of 160
// entries is all it can ever take (a comb of 160 one-pixel corridors comes within 200).
constexpr int kQueueCapacity = kHeight * (kWidth / 2);

// The fill's own working storage, kept for the whole run so a fill allocates nothing.
struct FillWork {
  std::array<PendingSpan, kQueueCapacity> queue;
  int head = 0;
  int tail = 0;
  std::array<RowBits, kHeight> border;  // pixels of the border colour (and painted, if F == B)
  std::array<RowBits, kHeight> filled;  // pixels of the fill colour or painted, when F != B
  std::array<bool, kHeight> rowReady;   // a row's words are read from the planes on first use
};
FillWork gWork;

// The fill's scans: border pixels are the set bits.
int NextClear(const RowBits& bits, int x, int limit) { return FirstSet(bits, x, limit, kAll); }

bool AllSet(const RowBits& bits, int a, int b) {
  for (int w = a >> 6; w <= b >> 6; ++w) {
    const uint64_t m = RangeInWord(w, a, b);
    if ((bits[w] & m) != m) return false;
  }
  return true;
}

void SetRange(RowBits& bits, int a, int b) {
  for (int w = a >> 6; w <= b >> 6; ++w) bits[w] |= RangeInWord(w, a, b);
}

// One fill in progress. kSame: fill equals border, so a painted pixel is a border pixel and
// every span found is live.
template <bool kSame>
class SpanFill {
 public:
  SpanFill(Page& page, ColourIndex fill, ColourIndex border)
      : page_(page), fill_(fill), border_(border) {
    gWork.head = gWork.tail = 0;
    gWork.rowReady.fill(false);
  }

  void Run(int x, int y) {
    ReadRow(y);
    const RowBits& bits = gWork.border[y];
    const int left = PreviousSet(bits, x - 1) + 1;
    const int right = NextSet(bits, x + 1) - 1;
    Paint(y, left, right);
    Queue(y, left, right, +1);
    Search(y, left, right, -1);
    while (gWork.head < gWork.tail) {
      const PendingSpan span = gWork.queue[gWork.head++];
      Search(span.row, span.left, span.right, span.step);
    }
    WritePlanes();
  }

 private:
  RowBits& Filled(int y) { return kSame ? gWork.border[y] : gWork.filled[y]; }

  void ReadRow(int y) {
    if (gWork.rowReady[y]) return;
    gWork.rowReady[y] = true;
    for (int w = 0; w < kRowWords; ++w) {
      const int offset = y * kRowBytes + w * 8;
      gWork.border[y][w] = ColourWord(page_, offset, border_);
      if (!kSame) gWork.filled[y][w] = ColourWord(page_, offset, fill_);
    }
  }

  // Spans are painted in the rows' words as they are found and reach the planes in one pass
  // at the end, 64 pixels of each plane at a time.
  void Paint(int y, int left, int right) { SetRange(Filled(y), left, right); }

  void WritePlanes() {
    WritePainted(page_, fill_, kSame ? gWork.border : gWork.filled, gWork.rowReady);
  }

  void Queue(int y, int left, int right, int step) {
    if (gWork.tail == kQueueCapacity) {
      WritePlanes();  // what was painted so far stays painted
      core::Fail(core::kOutOfMemory);
    }
    gWork.queue[gWork.tail++] = {static_cast<int16_t>(y), static_cast<int16_t>(left),
                                 static_cast<int16_t>(right), static_cast<int8_t>(step)};
  }

  // Searches the row next to span [left, right] of row y, in the direction of `step`.
  void Search(int y, int left, int right, int step) {
    const int row = y + step;
    if (row < 0 || row >= kHeight) return;
    ReadRow(row);
    const RowBits& bits = gWork.border[row];
    int x = left;
    while ((x = NextClear(bits, x, right)) >= 0) {
      // The whole span, which may reach beyond the parent on either side.
      const int spanLeft = x == left ? PreviousSet(bits, x - 1) + 1 : x;
      const int spanRight = NextSet(bits, x + 1) - 1;
      if (kSame || !AllSet(Filled(row), spanLeft, spanRight)) {
        // The row behind a part beyond the parent still needs a search, unless the part is a
        // single pixel (behind it is the border that ended the parent) or, on the left, held
        // nothing to paint.
        const bool searchBehindLeft =
            left - spanLeft >= 2 && (kSame || !AllSet(Filled(row), spanLeft, left - 1));
        Paint(row, spanLeft, spanRight);
        Queue(row, spanLeft, spanRight, step);
        if (searchBehindLeft) Queue(row, spanLeft, left - 1, -step);
        if (spanRight - right >= 2) Queue(row, right + 1, spanRight, -step);
      }
      x = spanRight + 2;  // spanRight + 1 is a border pixel or beyond the page
      if (x > right) break;
    }
  }

  Page& page_;
  ColourIndex fill_;
  ColourIndex border_;
};

}  // namespace

void BoundaryFill(Point start, int fill, int border) {
  const ColourIndex f = ResolveColour(fill);
  const ColourIndex b = border == kNoColour ? f : ResolveColour(border);
  DisplayState& s = State();
  s.graphicsCursor = start;
  s.lastDrawColour = f;
  if (!OnPage(start.x, start.y)) return;
  Page& page = ActivePageData();
  if (PixelAt(page, start.x, start.y) == b) return;
  if (f == b) {
    SpanFill<true>(page, f, b).Run(start.x, start.y);
  } else {
    SpanFill<false>(page, f, b).Run(start.x, start.y);
  }
}

}  // namespace display
