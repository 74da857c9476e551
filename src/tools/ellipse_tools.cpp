// The two ellipse tools, centred on the press: the horizontal drag is the radius and the
// vertical drag over 25 the aspect, so a child shapes the ellipse by moving down.
#include <cstdlib>

#include "display/display.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace tools {

namespace {

float Radius(Point centre, Point end) { return static_cast<float>(std::abs(end.x - centre.x)); }
float Aspect(Point centre, Point end) {
  return static_cast<float>(std::abs(end.y - centre.y)) / 25.0f;
}

void Outline(Point centre, Point end) {
  display::DrawEllipse(centre, Radius(centre, end), shell::State().currentColour,
                       Aspect(centre, end));
}

// A white pass first, so the fill in the current colour is stopped only by its own outline
// and not by pixels of that colour already inside.
void FilledEllipse(Point centre, Point end) {
  const float radius = Radius(centre, end);
  const float aspect = Aspect(centre, end);
  const int colour = shell::State().currentColour;
  display::DrawEllipse(centre, radius, 15, aspect);
  display::BoundaryFill(centre, 15, 15);
  display::DrawEllipse(centre, radius, colour, aspect);
  display::BoundaryFill(centre, colour, colour);
}

}  // namespace

void EllipseTool() { RunRubberBandTool({shell::Control::Ellipse, Outline, Outline}); }

void FilledEllipseTool() {
  RunRubberBandTool({shell::Control::FilledEllipse, Outline, FilledEllipse});
}

}  // namespace tools
