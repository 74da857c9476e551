// PLACEHOLDER: replaced by the real implementation in this session.
#include "core/failure.h"
#include "display/display.h"
namespace display {
void BoundaryFill(Point, int, int) { core::Fail(core::kIllegalFunctionCall); }
}
