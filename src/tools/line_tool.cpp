// The line tool: thick lines as a square of parallel one-pixel lines, PenSize + 1 on a side,
// with the pointer h = PenSize / 2 pixels in from the square's top-left corner.
#include <optional>

#include "display/display.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace tools {

void ThickLine(Point start, Point end) {
  const int size = shell::State().penSize;
  const int h = size / 2;
  const int colour = shell::State().currentColour;
  for (int i = 0; i <= size; ++i)
    for (int j = 0; j <= size; ++j) {
      const int dx = i - h;
      const int dy = j - h;
      display::DrawLine({static_cast<int16_t>(start.x + dx), static_cast<int16_t>(start.y + dy)},
                        {static_cast<int16_t>(end.x + dx), static_cast<int16_t>(end.y + dy)},
                        colour, std::nullopt, display::LineKind::Line);
    }
}

void LineTool() { RunRubberBandTool({shell::Control::Line, ThickLine, ThickLine}); }

}  // namespace tools
