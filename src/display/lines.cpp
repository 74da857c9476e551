// Pixels, lines, box outlines and filled boxes, with the page clipping.
#include <algorithm>
#include <cstdlib>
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

// Plots a clipped line from its left end (xs, ys), dx right and ady up or down (sy). The
// minor axis steps as soon as the true line is a quarter pixel past the current one; the
// error term's sign is a coin toss for most slopes, so it steps without a branch.
// A line that runs across puts most pixels in the byte of the one before, and reading back a
// byte just stored waits for the store: so its pixels are gathered a byte at a time. A line
// that runs down is in a new byte at every pixel.
template <bool kStyled>
void WalkSegment(Page& page, int xs, int ys, int dx, int ady, int sy, ColourIndex colour,
                 uint16_t style, int& step) {
  int count = step;
  const int rowStep = sy * kRowBytes;
  int x = xs, row = ys * kRowBytes;
  auto shown = [&] { return !kStyled || (style & (0x8000u >> (count++ & 15))); };
  if (ady < dx) {
    int current = row + (x >> 3);
    unsigned bits = 0;
    int e = 4 * ady - dx;
    for (int k = 0; k <= dx; ++k, ++x) {
      if (shown()) {
        const int byte = row + (x >> 3);
        if (byte != current) {
          PutPixelBits(page, current, static_cast<uint8_t>(bits), colour);
          current = byte;
          bits = 0;
        }
        bits |= 0x80u >> (x & 7);
      }
      const bool minor = e >= 0;
      row += minor ? rowStep : 0;
      e += minor ? 4 * ady - 4 * dx : 4 * ady;
    }
    PutPixelBits(page, current, static_cast<uint8_t>(bits), colour);
  } else {
    int e = 4 * dx - ady;
    for (int k = 0; k <= ady; ++k, row += rowStep) {
      if (shown()) PutPixelBits(page, row + (x >> 3), static_cast<uint8_t>(0x80u >> (x & 7)), colour);
      const bool minor = e >= 0;
      x += minor;
      e += minor ? 4 * dx - 4 * ady : 4 * dx;
    }
  }
  step = count;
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

  if (style == 0xFFFF && ady == 0) {
    FillRun(page, ys, xs, xe, colour);
    step += dx + 1;
    return;
  }
  if (style == 0xFFFF) {
    WalkSegment<false>(page, xs, ys, dx, ady, sy, colour, style, step);
  } else {
    WalkSegment<true>(page, xs, ys, dx, ady, sy, colour, style, step);
  }
}

void DrawFilledBox(Page& page, Point a, Point b, ColourIndex colour) {
  const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  if (x1 < 0 || x0 > kWidth - 1 || y1 < 0 || y0 > kHeight - 1) return;
  const int left = std::max(x0, 0), right = std::min(x1, kWidth - 1);
  const int top = std::max(y0, 0), bottom = std::min(y1, kHeight - 1);
  for (int y = top; y <= bottom; ++y) FillRun(page, y, left, right, colour);
}

}  // namespace

void SetPixel(Point p, int colour) {
  const ColourIndex c = ResolveColour(colour);
  State().graphicsCursor = p;
  State().lastDrawColour = c;
  if (OnPage(p.x, p.y)) PutPixel(ActivePageData(), p.x, p.y, c);
}

int16_t GetPixel(int x, int y) {
  if (!OnPage(x, y)) return -1;
  return static_cast<int16_t>(PixelAt(ActivePageData(), x, y));
}

void DrawLine(Point a, Point b, int colour, std::optional<uint16_t> style, LineKind kind) {
  const ColourIndex c = ResolveColour(colour);
  const uint16_t mask = style.value_or(0xFFFF);
  Page& page = ActivePageData();
  State().graphicsCursor = b;
  State().lastDrawColour = c;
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
