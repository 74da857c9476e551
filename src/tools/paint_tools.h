#pragma once
// The painting tools that stamp and fill: the brush, the spray and the fill, with the pieces
// of them the tests look at.
#include <array>
#include <cstdint>

#include "tools/tools.h"

namespace tools {

void BrushTool();  // one of twelve shapes stamped at the pointer
void SprayTool();  // fourteen dots round the pointer
void FillTool();   // recolours the region of one colour under the pointer

// The brush's second colour: the other half of the palette, 0 with 8, ..., 7 with 15.
int ContrastColour(int colour);

// The fill's queue of seeds, written in order and never reused within a fill. The first 8000
// go in the two arrays of 8001; a larger region spills over into the second pair. Apart from
// the first, every seed is stored by a span as it is painted, one for each run of target
// pixels it touches in the row above or below; those runs are apart, so a span of n pixels
// stores at most n + 1 seeds, two for each of its pixels at most. A pixel is painted once, so
// no fill stores more than twice the page's pixels and one, and the two stores hold that many.
struct FillStack {
  static constexpr int kOrdinarySeeds = 8000;
  static constexpr int kMostSeeds = 2 * display::kWidth * display::kHeight + 1;
  std::array<int16_t, kOrdinarySeeds + 1> x{};
  std::array<int16_t, kOrdinarySeeds + 1> y{};
  std::array<int16_t, kMostSeeds - kOrdinarySeeds> spillX{};
  std::array<int16_t, kMostSeeds - kOrdinarySeeds> spillY{};
  int count = 0;  // seeds stored by the fill under way or the last one

  void Push(Point seed);
  Point Seed(int k) const;
};
FillStack& TheFillStack();

// Recolours with CurrentColour the region of the active page's pixel at `at`, connected
// through left, right, up and down neighbours.
void SeedFill(Point at);

}  // namespace tools
