// The spray: the same fourteen dots round the pointer on every held iteration, and the same
// dots, in the current colour, as its cursor.
#include "core/text.h"
#include "display/display.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace tools {

namespace {

// Blank moves from the top dot, each followed by a move of length 0 that sets one pixel.
constexpr const char* kSprayMoves =
    "BM-4,+1R0BM+3,+1R0BM+3,+0R0BM-6,+1R0BM-2,+1R0BM+6,+0R0BM-2,+1R0BM+5,+0R0BM-2,+1R0"
    "BM-6,+0R0BM+4,+1R0BM-2,+1R0BM+4,+0R0";

void SprayPattern(Point at) {
  const int colour = shell::State().currentColour;
  display::SetPixel({at.x, static_cast<int16_t>(at.y - 5)}, colour);
  display::RunShapeMacro("C" + core::NumberText(colour) + kSprayMoves);
}

}  // namespace

void SprayTool() { RunStampingTool({shell::Control::Spray, SprayPattern, SprayPattern}); }

}  // namespace tools
