// Sorting a click into the main screen's regions, tried in their order.
#include "shell/layout.h"
#include "shell/shell.h"

namespace shell {

std::optional<Control> ControlAt(int x, int y) {
  for (const ClickRegion& region : kClickRegions)
    if (region.bounds.Contains(x, y)) return region.control;
  return std::nullopt;
}

}  // namespace shell
