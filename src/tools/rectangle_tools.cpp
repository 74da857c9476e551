// The two rectangle tools: the corners go to DrawLine as the drag gave them, so a box can be
// dragged in every direction.
#include <optional>

#include "display/display.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace tools {

namespace {

template <display::LineKind kKind>
void Box(Point start, Point end) {
  display::DrawLine(start, end, shell::State().currentColour, std::nullopt, kKind);
}

}  // namespace

void RectangleTool() {
  RunRubberBandTool(
      {shell::Control::Rectangle, Box<display::LineKind::Box>, Box<display::LineKind::Box>});
}

void FilledRectangleTool() {
  RunRubberBandTool({shell::Control::FilledRectangle, Box<display::LineKind::FilledBox>,
                     Box<display::LineKind::FilledBox>});
}

}  // namespace tools
