// The tools' stores outlive a stroke, so a new run starts them afresh.
#include <memory>

#include "tools/tools.h"

namespace tools {

void Reset() {
  BlockBuffer() = {};
  std::construct_at(&FillStack());  // in place: far too big for a temporary
}

}  // namespace tools
