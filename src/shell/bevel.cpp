// The two-colour edge of a box that makes a button look raised or pressed in.
#include <cstdint>
#include <optional>

#include "display/display.h"
#include "shell/shell.h"

namespace shell {

namespace {

void Edge(int x0, int y0, int x1, int y1, int colour) {
  display::DrawLine({static_cast<int16_t>(x0), static_cast<int16_t>(y0)},
                    {static_cast<int16_t>(x1), static_cast<int16_t>(y1)}, colour, std::nullopt,
                    display::LineKind::Line);
}

}  // namespace

void DrawBevel(const ButtonBox& box, int c1, int c2) {
  Edge(box.x0, box.y0, box.x1 - 1, box.y0, c1);
  Edge(box.x0, box.y0, box.x0, box.y1 - 1, c1);
  Edge(box.x0 + 1, box.y1, box.x1, box.y1, c2);
  Edge(box.x1, box.y0 + 1, box.x1, box.y1, c2);
}

}  // namespace shell
