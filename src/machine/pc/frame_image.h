#pragma once
// The shown planes as a 320x200 ARGB image, as the adapter's palette shows them.
#include <array>
#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace machine {

// The default 16-colour palette of the 200-line EGA modes, as 0xAARRGGBB.
inline constexpr std::array<uint32_t, 16> kPaletteArgb = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

inline constexpr int kFramePixels = kPageWidth * kPageHeight;

// out holds kFramePixels pixels, row by row.
void ConvertPlanesToArgb(const PlaneView& planes, uint32_t* out);
// Only rows first..last of it.
void ConvertPlaneRowsToArgb(const PlaneView& planes, int first, int last, uint32_t* out);

namespace testing_only {
// Every version of the conversion this CPU can run, the table-driven one used where no vector
// version applies first, for comparing them.
struct FrameConversion {
  const char* name;
  void (*convert)(const PlaneView& planes, uint32_t* out);
};
std::vector<FrameConversion> FrameConversionsOnThisCpu();
}  // namespace testing_only

}  // namespace machine
