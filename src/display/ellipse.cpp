// Ellipse outlines: a midpoint circle walk whose offsets are scaled on one axis.
#include <cmath>
#include <cstdint>

#include "core/failure.h"
#include "core/numbers.h"
#include "display/display.h"

namespace display {

namespace {

enum class ScaledAxis { None, Vertical, Horizontal };

struct Scaling {
  ScaledAxis axis = ScaledAxis::None;
  int64_t factor = 65536;  // S: the scaled offset is S / 65536 of the plain one
};

// The mode's default makes a circle look round on a 4:3 screen of 320 x 200 pixels.
constexpr int64_t kDefaultFactor = 213 * 256;

Scaling ScalingFor(std::optional<float> aspect) {
  if (!aspect) return {ScaledAxis::Vertical, kDefaultFactor};
  const float a = *aspect;
  if (!(a >= 0.0f)) core::Fail(core::kIllegalFunctionCall);  // negative or NaN
  // Single precision throughout, as the caller's real is: aspect * 2^16 is exact, 1 / aspect
  // is rounded to a float before it is scaled. A factor that rounds to 1 means no scaling.
  if (a <= 1.0f) {
    const double factor = std::nearbyint(static_cast<double>(a) * 65536.0);
    if (factor >= 65536.0) return {};
    return {ScaledAxis::Vertical, static_cast<int64_t>(factor)};
  }
  const float inverse = 1.0f / a;
  const double factor = std::nearbyint(static_cast<double>(inverse) * 65536.0);
  if (factor >= 65536.0) return {};
  return {ScaledAxis::Horizontal, static_cast<int64_t>(factor)};
}

// Plots the outline, each pixel of a colour fixed when compiled: one OR or AND a plane.
template <ColourIndex kColour>
void WalkEllipse(Page& page, int cx, int cy, int r, Scaling scaling) {
  auto plot = [&](int x, int y) {
    if (OnPage(x, y)) {
      PutPixelBits<kColour>(page, y * kRowBytes + (x >> 3), static_cast<uint8_t>(0x80u >> (x & 7)));
    }
  };
  auto scale = [&](int v) {
    return static_cast<int>((scaling.factor * v + 32768) >> 16);  // halves round up
  };
  // The eight mirror images of one octant point, with the scaled axis applied.
  auto plotEight = [&](int x, int y) {
    int ax = x, ay = y, bx = y, by = x;  // (±ax, ±ay) and (±bx, ±by)
    if (scaling.axis == ScaledAxis::Vertical) {
      ay = scale(y);
      by = scale(x);
    } else if (scaling.axis == ScaledAxis::Horizontal) {
      ax = scale(x);
      bx = scale(y);
    }
    plot(cx + ax, cy + ay);
    plot(cx - ax, cy + ay);
    plot(cx + ax, cy - ay);
    plot(cx - ax, cy - ay);
    plot(cx + bx, cy + by);
    plot(cx - bx, cy + by);
    plot(cx + bx, cy - by);
    plot(cx - bx, cy - by);
  };

  // The error term's sign decides the step without a branch: it changes unpredictably.
  int x = 0, y = r, d = 1 - r;
  for (;;) {
    plotEight(x, y);
    if (x >= y) break;
    const int down = ~(d >> 31);  // all ones when d >= 0
    d += (2 - 2 * y) & down;
    y += down;
    d += 2 * x + 3;
    ++x;
  }
}

}  // namespace

void DrawEllipse(Point centre, float radius, int colour, std::optional<float> aspect) {
  const ColourIndex c = ResolveColour(colour);
  DisplayState& s = State();
  s.graphicsCursor = centre;
  // -0.0 counts as negative too: the sign bit decides, not the value.
  if (std::signbit(radius)) core::Fail(core::kIllegalFunctionCall);
  const int r = core::RoundToInt16(radius);
  const Scaling scaling = ScalingFor(aspect);
  s.lastDrawColour = c;

  Page& page = ActivePageData();
  WithColourConstant(
      c, [&](auto constant) { WalkEllipse<constant()>(page, centre.x, centre.y, r, scaling); });
  // No point of the outline lies further from the centre than the radius either way.
  MarkRows(page, centre.y - r, centre.y + r);
}

}  // namespace display
