#pragma once
// The main screen is drawn as tables of these steps, walked in order; later steps cover
// earlier ones. The builders keep the tables readable: one call per drawing call.
#include <cstdint>
#include <optional>
#include <string_view>

#include "display/display.h"

namespace shell {

struct TextCell {
  int row;
  int column;
};

enum class DrawOp : uint8_t {
  FilledBox,
  BoxOutline,
  Line,
  Ellipse,
  Fill,
  Pen,
  Dot,
  RaisedBevel,
  SunkenBevel,
  TextColour,
  Text,
  Glyph,
};

// One drawing call. `a` and `b` are the corners or ends; `a` alone is a centre, a fill's
// start, the pen, a dot or a glyph's top-left corner.
struct DrawStep {
  DrawOp op = DrawOp::FilledBox;
  display::Point a{};
  display::Point b{};
  TextCell cell{};
  int colour = 0;  // a glyph's pixels are drawn this many colours down
  int border = 0;
  float radius = 0;
  std::optional<float> aspect;
  std::string_view text;
};

namespace steps {

constexpr display::Point P(int x, int y) {
  return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

constexpr DrawStep MakeStep(DrawOp op, display::Point a = {}, display::Point b = {},
                            int colour = 0) {
  DrawStep s{};
  s.op = op;
  s.a = a;
  s.b = b;
  s.colour = colour;
  return s;
}

constexpr DrawStep FilledBox(int x0, int y0, int x1, int y1, int k) {
  return MakeStep(DrawOp::FilledBox, P(x0, y0), P(x1, y1), k);
}
constexpr DrawStep BoxOutline(int x0, int y0, int x1, int y1, int k) {
  return MakeStep(DrawOp::BoxOutline, P(x0, y0), P(x1, y1), k);
}
constexpr DrawStep Line(int x0, int y0, int x1, int y1, int k) {
  return MakeStep(DrawOp::Line, P(x0, y0), P(x1, y1), k);
}
// Without an aspect the mode's own, which makes circles look round on the old screens.
constexpr DrawStep Ellipse(int x, int y, int r, int k, std::optional<float> aspect = std::nullopt) {
  DrawStep s = MakeStep(DrawOp::Ellipse, P(x, y), {}, k);
  s.radius = static_cast<float>(r);
  s.aspect = aspect;
  return s;
}
constexpr DrawStep Fill(int x, int y, int paint, int border) {
  DrawStep s = MakeStep(DrawOp::Fill, P(x, y), {}, paint);
  s.border = border;
  return s;
}
// The pen is placed by setting its pixel in the default colour; the macro's first stroke
// starts there and covers it.
constexpr DrawStep Pen(int x, int y, std::string_view macro) {
  DrawStep s = MakeStep(DrawOp::Pen, P(x, y));
  s.text = macro;
  return s;
}
constexpr DrawStep Dot(int x, int y, int k) { return MakeStep(DrawOp::Dot, P(x, y), {}, k); }
constexpr DrawStep TextColour(int k) { return MakeStep(DrawOp::TextColour, {}, {}, k); }
constexpr DrawStep Text(int row, int column, std::string_view text) {
  DrawStep s = MakeStep(DrawOp::Text);
  s.cell = {row, column};
  s.text = text;
  return s;
}
// A captured glyph as the glyph table holds it, its shadow too, `down` colours lower; only
// its set pixels are drawn.
constexpr DrawStep Glyph(int x, int y, std::string_view character, int down) {
  DrawStep s = MakeStep(DrawOp::Glyph, P(x, y), {}, down);
  s.text = character;
  return s;
}

}  // namespace steps

}  // namespace shell
