#pragma once
// The pointer driver's arrow, drawn into a presented image (never into a page).
#include <cstdint>

namespace machine {

inline constexpr int kArrowSize = 16;

// Draws the arrow with its tip (the hotspot) at picture pixel (x, y) into a 320x200 ARGB
// image, clipped to the image.
void DrawPointerArrow(uint32_t* argb320x200, int x, int y);

}  // namespace machine
