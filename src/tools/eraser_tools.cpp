// The two erasers: a block 7 wide and 6 high at the pointer (three rows above it, two below),
// whitened whole or only where it has the current colour.
#include <array>
#include <optional>

#include "display/display.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace tools {

namespace {

void EraseBlock(Point at) {
  display::DrawLine(At(at.x - 3, at.y - 3), At(at.x + 3, at.y + 2), 15, std::nullopt,
                    display::LineKind::FilledBox);
}

void EraseColourInBlock(Point at) {
  const int colour = shell::State().currentColour;
  for (int r = at.y - 3; r <= at.y + 2; ++r)
    for (int k = at.x - 3; k <= at.x + 3; ++k)
      if (display::GetPixel(k, r) == colour) display::SetPixel(At(k, r), 15);
}

struct Frame {
  int inset;  // from the outermost frame
  int colour;
};
constexpr std::array<Frame, 3> kFrames = {{{0, 0}, {1, 14}, {2, 0}}};

// Black, yellow, black; the innermost frame lies just round the erased block.
void DrawEraserFrame(Point at) {
  for (const Frame& f : kFrames)
    display::DrawLine(At(at.x - 6 + f.inset, at.y - 6 + f.inset),
                      At(at.x + 6 - f.inset, at.y + 5 - f.inset), f.colour, std::nullopt,
                      display::LineKind::Box);
}

}  // namespace

void EraserTool() { RunStampingTool({shell::Control::Eraser, EraseBlock, DrawEraserFrame, true}); }

void ColourEraserTool() {
  RunStampingTool({shell::Control::ColourEraser, EraseColourInBlock, DrawEraserFrame, true});
}

}  // namespace tools
