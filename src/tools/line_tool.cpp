// The line tool: thick lines as a square of parallel one-pixel lines, PenSize + 1 on a side,
// with the pointer h = PenSize / 2 pixels in from the square's top-left corner.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>

#include "display/display.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace tools {

namespace {

using display::kHeight;
using display::kWidth;
using display::RowRun;

// When every end of every line of the square is on the page, no line is clipped and each is
// the first one moved by its offset, so their union is that line swept by the square. Row Y
// of it joins the line's rows Y - after to Y - before (the offsets' range): their runs touch
// and move one way, so it is one run, from the start of the row at the window's left end to
// the end of the row at its right end. Each row of the line thus gives the start of one swept
// row and the end of another, PenSize rows away.
class SweptLine {
 public:
  SweptLine(Point start, Point end, int size, int h) : size_(size), before_(-h), after_(size - h) {
    xs_ = start.x, ys_ = start.y, xe_ = end.x, ye_ = end.y;
    if (xe_ < xs_) {  // drawn from the left end, as DrawLine does
      std::swap(xs_, xe_);
      std::swap(ys_, ye_);
    }
    top_ = std::min(ys_, ye_);
    rows_ = std::abs(ye_ - ys_) + 1;
    falls_ = ye_ >= ys_;
    startShift_ = falls_ ? size : 0;
    endShift_ = falls_ ? 0 : size;
  }

  // The runs of the swept line, from row Top() on.
  std::span<const RowRun> Sweep() {
    Trace();
    // The PenSize rows whose window reaches past an end of the line take that end.
    const int leftEnd = xs_ + before_, rightEnd = xe_ + after_;
    const int startsFrom = falls_ ? 0 : rows_, endsFrom = falls_ ? rows_ : 0;
    for (int i = 0; i < size_; ++i) {
      Start(startsFrom + i, leftEnd);
      End(endsFrom + i, rightEnd);
    }
    return std::span(runs_.data(), static_cast<size_t>(rows_ + size_));
  }
  int Top() const { return top_ + before_; }

 private:
  // The run of the line's row y is x0..x1.
  void Row(int y, int x0, int x1) {
    Start(y - top_ + startShift_, x0 + before_);
    End(y - top_ + endShift_, x1 + after_);
  }
  void Start(int i, int x) { runs_[i].x0 = static_cast<int16_t>(x); }
  void End(int i, int x) { runs_[i].x1 = static_cast<int16_t>(x); }

  // The line's rows with the pixels DrawLine gives it unclipped: pixel k of a flat line in
  // row floor(k * ady / dx + 3/4), of a steep one in column floor(k * dx / ady + 3/4). Worked
  // out row by row, each row on its own: no branch on the pixels (it would guess wrong
  // often) and no error term carried from row to row (each row would wait for the last).
  void Trace() {
    const int dx = xe_ - xs_;
    const int sy = falls_ ? 1 : -1;
    const int ady = std::abs(ye_ - ys_);
    int y = ys_;
    if (ady == 0) {  // across, or a single point
      Row(y, xs_, xe_);
      return;
    }
    const Divider divide(4 * ady);
    if (ady < dx) {
      // Row r >= 1 starts at pixel ceil((4r - 3) dx / 4ady).
      int x0 = xs_;
      for (int r = 1; r <= ady; ++r, y += sy) {
        const int next = xs_ + divide((4 * r - 3) * dx + 4 * ady - 1);
        Row(y, x0, next - 1);
        x0 = next;
      }
      Row(y, x0, xe_);
      return;
    }
    // Steep: a pixel a row.
    for (int k = 0; k <= ady; ++k, y += sy) {
      const int x = xs_ + divide(4 * k * dx + 3 * ady);
      Row(y, x, x);
    }
  }

  // n / d for n >= 0 by a multiply. Lines on the page keep n d far below 2^32, and there the
  // rounded-up reciprocal gives the exact quotient.
  class Divider {
   public:
    explicit Divider(int d) : inverse_(((uint64_t{1} << 32) + d - 1) / d) {}
    int operator()(int n) const { return static_cast<int>(n * inverse_ >> 32); }

   private:
    uint64_t inverse_;
  };

  int size_, before_, after_;
  int xs_, ys_, xe_, ye_;
  int top_, rows_;
  bool falls_;  // y grows with x
  int startShift_, endShift_;
  std::array<RowRun, kHeight> runs_;
};

bool OnPageWithPen(Point start, Point end, int before, int after) {
  return std::min(start.x, end.x) + before >= 0 && std::max(start.x, end.x) + after < kWidth &&
         std::min(start.y, end.y) + before >= 0 && std::max(start.y, end.y) + after < kHeight;
}

}  // namespace

void ThickLine(Point start, Point end) {
  const int size = shell::State().penSize;
  const int h = size / 2;
  const int colour = shell::State().currentColour;
  if (size >= 0 && OnPageWithPen(start, end, -h, size - h)) {
    const display::ColourIndex c = display::ResolveColour(colour);
    SweptLine line(start, end, size, h);
    display::FillRowRuns(display::ActivePageData(), line.Top(), line.Sweep(), c);
    // As the last of the lines leaves them.
    display::SetPen(At(end.x + size - h, end.y + size - h), c);
    return;
  }
  for (int i = 0; i <= size; ++i)
    for (int j = 0; j <= size; ++j) {
      const int dx = i - h;
      const int dy = j - h;
      display::DrawLine(At(start.x + dx, start.y + dy), At(end.x + dx, end.y + dy), colour,
                        std::nullopt, display::LineKind::Line);
    }
}

void LineTool() { RunRubberBandTool({shell::Control::Line, ThickLine, ThickLine}); }

}  // namespace tools
