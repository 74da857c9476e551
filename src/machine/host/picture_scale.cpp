/*
 * Scales the picture into a window through two precomputed tables, one tap per output column and
 * one per output row. Resize builds the tables and marks the window for a full draw, so it comes
 * before the first useful Draw. Draw compares the new image with its kept copy, turns each changed
 * picture row into a column span, maps the spans through the tables to output rectangles, and has
 * DrawRows fill them. The window's pixels must survive between draws, since unchanged ones are not
 * written again.
 */
#include "machine/host/picture_scale.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace machine {

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

void Fill(uint32_t* out, int count) { std::fill(out, out + count, kBlack); }

}  // namespace

// Both divisions round up and the larger wins: a 960x720 rectangle needs 3 across and 4 down (720
// / 200 is 3.6), so 4. An empty rectangle still gives 1.
int EnlargedMultiple(const DrawRect& rect) {
  return std::max({1, (rect.width + kPageWidth - 1) / kPageWidth,
                   (rect.height + kPageHeight - 1) / kPageHeight});
}

std::vector<ScaleTap> ScaleAxis(int count, int multiple, int size) {
  std::vector<ScaleTap> taps(std::max(size, 0));
  const long long enlarged = static_cast<long long>(count) * multiple;
  const long long denominator = 2LL * size;
  for (int x = 0; x < size; ++x) {
    // Output pixel x's centre in enlarged pixels, less half a pixel: the enlarged pixel
    // before it and the fraction of the one after, in units of 1 / denominator.
    const long long position = (2LL * x + 1) * enlarged - size;
    // When size equals the enlarged length, the first pixel lands exactly on 0.
    if (position <= 0) {
      taps[x] = {0, 0};
      continue;
    }
    const long long before = position / denominator;
    const long long fraction = position % denominator;
    int weight = static_cast<int>((fraction * kBlendWhole + denominator / 2) / denominator);
    long long at = before;
    // A fraction that rounds up to the whole is the next enlarged pixel alone, which keeps weights
    // in 0..255.
    if (weight == kBlendWhole) {
      ++at;
      weight = 0;
    }
    // Clamping puts the last enlarged pixel's neighbour in its own block, so a tap with weight
    // always has a real source + 1. With 200 rows enlarged 4 times onto 720, output row 3 sits
    // between enlarged rows 3 and 4, in different blocks, and becomes {0, 100}.
    const long long after = std::min(at + 1, enlarged - 1);
    const int source = static_cast<int>(std::min(at, enlarged - 1) / multiple);
    // Both enlarged pixels inside one block: that picture pixel alone.
    taps[x] = (weight == 0 || after / multiple == source) ? ScaleTap{source, 0}
                                                          : ScaleTap{source, weight};
  }
  return taps;
}

// A blended tap also reads source + 1, so the start test counts that pixel. In the 200 to 720 case
// picture row 1 gives 3..7: row 3 only blends it in, row 8 starts at source 2. If no tap reads the
// range, the span comes back empty.
Span OutputSpan(const std::vector<ScaleTap>& taps, int first, int last) {
  // Sources never decrease along the axis, so the span is found by bisection.
  const auto begin = std::partition_point(taps.begin(), taps.end(), [first](const ScaleTap& t) {
    return t.source + (t.weight > 0 ? 1 : 0) < first;
  });
  const auto end = std::partition_point(begin, taps.end(),
                                        [last](const ScaleTap& t) { return t.source <= last; });
  return {static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin()) - 1};
}

void ScaledPicture::Resize(int windowW, int windowH) {
  windowW_ = std::max(windowW, 0);
  windowH_ = std::max(windowH, 0);
  rect_ = FitPicture(windowW_, windowH_);
  const int multiple = EnlargedMultiple(rect_);
  columns_ = ScaleAxis(kPageWidth, multiple, rect_.width);
  rows_ = ScaleAxis(kPageHeight, multiple, rect_.height);
  whole_ = true;
}

std::vector<DrawRect> ScaledPicture::Draw(const uint32_t* image, uint32_t* window, int pitch,
                                          const RowSet* rows) {
  std::vector<DrawRect> written;
  if (whole_) {
    DrawLetterbox(window, pitch);
    DrawRows(image, 0, rect_.height - 1, {0, rect_.width - 1}, window, pitch);
    std::memcpy(drawn_.data(), image, drawn_.size() * sizeof(uint32_t));
    whole_ = false;
    if (windowW_ > 0 && windowH_ > 0) written.push_back({0, 0, windowW_, windowH_});
    return written;
  }

  // Which picture columns changed in each picture row.
  std::array<Span, kPageHeight> changed{};
  bool any = false;
  for (int r = 0; r < kPageHeight; ++r) {
    // A skipped row keeps its old copy too, so a change in it is still found by a later draw that
    // includes the row.
    if (rows != nullptr && !rows->Has(r)) continue;
    const uint32_t* was = drawn_.data() + r * kPageWidth;
    const uint32_t* now = image + r * kPageWidth;
    if (std::memcmp(was, now, kPageWidth * sizeof(uint32_t)) == 0) continue;
    // The rows are known to differ, so both scans stop inside the row without a bounds check.
    int first = 0;
    while (was[first] == now[first]) ++first;
    int last = kPageWidth - 1;
    while (was[last] == now[last]) --last;
    changed[r] = {first, last};
    std::memcpy(drawn_.data() + r * kPageWidth, now, kPageWidth * sizeof(uint32_t));
    any = true;
  }
  if (!any) return written;

  // Runs of output rows that show a changed picture row, each with the columns any of them
  // needs.
  int runFirst = -1;
  Span runSpan;
  const auto flush = [&](int runLast) {
    if (runFirst < 0) return;
    DrawRows(image, runFirst, runLast, runSpan, window, pitch);
    written.push_back({rect_.left + runSpan.first, rect_.top + runFirst,
                       runSpan.last - runSpan.first + 1, runLast - runFirst + 1});
    runFirst = -1;
  };
  for (int y = 0; y < rect_.height; ++y) {
    const ScaleTap tap = rows_[y];
    Span source = changed[tap.source];
    // A blended output row depends on two picture rows, so it needs the columns changed in either.
    if (tap.weight > 0) {
      const Span next = changed[tap.source + 1];
      if (source.Empty()) {
        source = next;
      } else if (!next.Empty()) {
        source = {std::min(source.first, next.first), std::max(source.last, next.last)};
      }
    }
    if (source.Empty()) {
      flush(y - 1);
      continue;
    }
    const Span out = OutputSpan(columns_, source.first, source.last);
    if (runFirst < 0) {
      runFirst = y;
      runSpan = out;
    } else {
      // The run stays one rectangle as wide as its widest need; the extra pixels are simply
      // computed again from the same image.
      runSpan = {std::min(runSpan.first, out.first), std::max(runSpan.last, out.last)};
    }
  }
  // A run that reaches the bottom has no unchanged row after it to close it.
  flush(rect_.height - 1);
  return written;
}

void ScaledPicture::DrawRows(const uint32_t* image, int first, int last, Span span,
                             uint32_t* window, int pitch) {
  if (span.Empty()) return;
  const size_t bytes = static_cast<size_t>(span.last - span.first + 1) * sizeof(uint32_t);
  const ScaleTap* columns = columns_.data();
  for (int y = first; y <= last; ++y) {
    uint32_t* out = window + static_cast<std::ptrdiff_t>(rect_.top + y) * pitch + rect_.left;
    const ScaleTap tap = rows_[y];
    // Inside a block every row is the one above it.
    if (y > first && tap == rows_[y - 1]) {
      // The row above was written by this same call over the same span. Requiring y > first
      // ensures that, and keeps the table index from going below 0.
      std::memcpy(out + span.first, out - pitch + span.first, bytes);
      continue;
    }
    const uint32_t* row = image + tap.source * kPageWidth;
    if (tap.weight > 0) {
      const uint32_t* below = row + kPageWidth;
      // Blending vertically first leaves a single row for the column loop to read, whatever the
      // row's tap.
      for (int c = 0; c < kPageWidth; ++c) blended_[c] = BlendArgb(row[c], below[c], tap.weight);
      row = blended_.data();
    }
    for (int x = span.first; x <= span.last; ++x) {
      const ScaleTap c = columns[x];
      out[x] =
          c.weight == 0 ? row[c.source] : BlendArgb(row[c.source], row[c.source + 1], c.weight);
    }
  }
}

void ScaledPicture::DrawLetterbox(uint32_t* window, int pitch) const {
  const auto line = [&](int y) { return window + static_cast<std::ptrdiff_t>(y) * pitch; };
  for (int y = 0; y < rect_.top; ++y) Fill(line(y), windowW_);
  for (int y = rect_.top; y < rect_.top + rect_.height; ++y) {
    Fill(line(y), rect_.left);
    const int right = rect_.left + rect_.width;
    Fill(line(y) + right, windowW_ - right);
  }
  for (int y = rect_.top + rect_.height; y < windowH_; ++y) Fill(line(y), windowW_);
}

}  // namespace machine
