// Pixels, lines, box outlines and filled boxes, with the page clipping.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>

#include "core/failure.h"
#include "display/display.h"

namespace display {

namespace {

enum Outcode : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

unsigned OutcodeOf(int x, int y) {
  unsigned code = 0;
  if (x < 0) code |= kLeft;
  if (x > kWidth - 1) code |= kRight;
  if (y < 0) code |= kTop;
  if (y > kHeight - 1) code |= kBottom;
  return code;
}

// numerator / denominator to the nearest integer, halves away from zero.
long long DivideRounded(long long numerator, long long denominator) {
  const bool negative = (numerator < 0) != (denominator < 0);
  const long long n = std::llabs(numerator);
  const long long d = std::llabs(denominator);
  const long long q = (2 * n + d) / (2 * d);
  return negative ? -q : q;
}

struct Segment {
  int ax, ay, bx, by;
  bool swapped = false;  // the ends have changed roles an odd number of times
};

// Cohen-Sutherland against the page; false when nothing of the segment is on it.
bool ClipToPage(Segment& s) {
  for (;;) {
    unsigned codeA = OutcodeOf(s.ax, s.ay);
    const unsigned codeB = OutcodeOf(s.bx, s.by);
    if ((codeA | codeB) == 0) return true;
    if (codeA & codeB) return false;
    if (codeA == 0) {
      std::swap(s.ax, s.bx);
      std::swap(s.ay, s.by);
      s.swapped = !s.swapped;
      codeA = codeB;
    }
    // Move the outside end onto the first boundary it lies beyond: left, right, top, bottom.
    if (codeA & (kLeft | kRight)) {
      const int b = (codeA & kLeft) ? 0 : kWidth - 1;
      s.ay += static_cast<int>(
          DivideRounded(static_cast<long long>(s.by - s.ay) * (b - s.ax), s.bx - s.ax));
      s.ax = b;
    } else {
      const int b = (codeA & kTop) ? 0 : kHeight - 1;
      s.ax += static_cast<int>(
          DivideRounded(static_cast<long long>(s.bx - s.ax) * (b - s.ay), s.by - s.ay));
      s.ay = b;
    }
  }
}

// Offsets along the minor axis of a clipped line's pixels, k = 0, 1, ... of the major axis:
// floor(k * minor / major + 3/4), kept in 32.32 fixed point. Each exact value is a multiple
// of 1/(4 * major); the slope is rounded up, so the fixed-point value is never behind and is
// ahead by less than 320 units of 2^-32, too little to reach the next whole number. Stepping
// so costs one addition and no branch, where the error term's sign is a coin toss.
constexpr uint64_t kThreeQuarters = 3ull << 30;
constexpr uint64_t FixedRatioUp(int numerator, int denominator) {
  return ((static_cast<uint64_t>(numerator) << 32) + denominator - 1) / denominator;
}
class MinorOffsets {
 public:
  MinorOffsets(int minor, int major) : step_(major > 0 ? FixedRatioUp(minor, major) : 0) {}
  int Next() {
    const int offset = static_cast<int>(at_ >> 32);
    at_ += step_;
    return offset;
  }

 private:
  uint64_t at_ = kThreeQuarters;
  const uint64_t step_;
};

// A steep line (from its left end (xs, ys), dx across, ady rows up or down as sy) is in a new
// byte at every pixel: one store per plane, compiled for the colour so each is an OR or an AND.
template <ColourIndex kColour>
void WalkSteep(Page& page, int xs, int ys, int dx, int ady, int sy) {
  MinorOffsets offsets(dx, ady);
  const int rowStep = sy * kRowBytes;
  int row = ys * kRowBytes;
  for (int k = 0; k <= ady; ++k, row += rowStep) {
    const int x = xs + offsets.Next();
    PutPixelBits<kColour>(page, row + (x >> 3), static_cast<uint8_t>(0x80u >> (x & 7)));
  }
}

// A flat line (0 < ady < dx) is one run of pixels per row, painted many pixels at a time. Row
// r's run ends at the last pixel whose offset is still r: floor((4r * dx + dx - 1) / (4 * ady)),
// stepped in fixed point as above.
void FillFlat(Page& page, int xs, int ys, int dx, int ady, int sy, ColourIndex colour) {
  std::array<RowRun, kHeight> runs;
  const uint64_t step = FixedRatioUp(dx, ady);
  uint64_t end = FixedRatioUp(dx - 1, 4 * ady);
  // The runs go top to bottom, so a rising line fills them from the far end.
  RowRun* run = sy > 0 ? runs.data() : runs.data() + ady;
  int x0 = xs;
  for (int r = 0; r < ady; ++r, run += sy, end += step) {
    const int x1 = xs + static_cast<int>(end >> 32);
    *run = {static_cast<int16_t>(x0), static_cast<int16_t>(x1)};
    x0 = x1 + 1;
  }
  *run = {static_cast<int16_t>(x0), static_cast<int16_t>(xs + dx)};
  FillRowRuns(page, sy > 0 ? ys : ys - ady, std::span(runs.data(), ady + 1), colour);
}

// A styled line goes a pixel at a time; `step` counts the pixels visited.
void WalkStyled(Page& page, int xs, int ys, int dx, int ady, int sy, ColourIndex colour,
                uint16_t style, int& step) {
  const bool flat = ady < dx;
  const int major = flat ? dx : ady;
  MinorOffsets offsets(flat ? ady : dx, major);
  for (int k = 0; k <= major; ++k) {
    const int offset = offsets.Next();
    if (style & (0x8000u >> (step++ & 15)))
      PutPixel(page, xs + (flat ? k : offset), ys + sy * (flat ? offset : k), colour);
  }
}

// Draws one clipped line; `step` counts visited pixels so a style runs on across box edges.
void DrawSegment(Page& page, Point a, Point b, ColourIndex colour, uint16_t style, int& step) {
  Segment s{a.x, a.y, b.x, b.y};
  if (!ClipToPage(s)) return;
  // Start at the left end; with equal x at the first point as given.
  int xs = s.ax, ys = s.ay, xe = s.bx, ye = s.by;
  if (xe < xs || (xe == xs && s.swapped)) {
    std::swap(xs, xe);
    std::swap(ys, ye);
  }
  const int dx = xe - xs;
  const int sy = ye >= ys ? 1 : -1;
  const int ady = std::abs(ye - ys);
  MarkRows(page, std::min(ys, ye), std::max(ys, ye));

  // A solid style is the same for every edge of a box, so the count of pixels is not kept.
  if (style != 0xFFFF) {
    WalkStyled(page, xs, ys, dx, ady, sy, colour, style, step);
  } else if (ady == 0) {
    FillRun(page, ys, xs, xe, colour);
  } else if (ady < dx) {
    FillFlat(page, xs, ys, dx, ady, sy, colour);
  } else {
    WithColourConstant(colour, [&](auto c) { WalkSteep<c()>(page, xs, ys, dx, ady, sy); });
  }
}

void DrawFilledBox(Page& page, Point a, Point b, ColourIndex colour) {
  const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  if (x1 < 0 || x0 > kWidth - 1 || y1 < 0 || y0 > kHeight - 1) return;
  const int left = std::max(x0, 0), right = std::min(x1, kWidth - 1);
  const int top = std::max(y0, 0), bottom = std::min(y1, kHeight - 1);
  MarkRows(page, top, bottom);
  for (int y = top; y <= bottom; ++y) FillRun(page, y, left, right, colour);
}

}  // namespace

void SetPen(Point cursor, ColourIndex colour) {
  State().graphicsCursor = cursor;
  State().lastDrawColour = colour;
}

void SetPixel(Point p, int colour) {
  const ColourIndex c = ResolveColour(colour);
  SetPen(p, c);
  if (OnPage(p.x, p.y)) {
    MarkRows(ActivePageData(), p.y, p.y);
    PutPixel(ActivePageData(), p.x, p.y, c);
  }
}

int16_t GetPixel(int x, int y) {
  if (!OnPage(x, y)) return -1;
  return static_cast<int16_t>(PixelAt(ActivePageData(), x, y));
}

void DrawLine(Point a, Point b, int colour, std::optional<uint16_t> style, LineKind kind) {
  const ColourIndex c = ResolveColour(colour);
  const uint16_t mask = style.value_or(0xFFFF);
  Page& page = ActivePageData();
  SetPen(b, c);
  int step = 0;
  switch (kind) {
    case LineKind::Line:
      DrawSegment(page, a, b, c, mask, step);
      break;
    case LineKind::Box:
      DrawSegment(page, {a.x, b.y}, {b.x, b.y}, c, mask, step);
      DrawSegment(page, {a.x, a.y}, {b.x, a.y}, c, mask, step);
      DrawSegment(page, {b.x, a.y}, {b.x, b.y}, c, mask, step);
      DrawSegment(page, {a.x, a.y}, {a.x, b.y}, c, mask, step);
      break;
    case LineKind::FilledBox:
      DrawFilledBox(page, a, b, c);
      break;
    default:
      core::Fail(core::kIllegalFunctionCall);
  }
}

}  // namespace display
