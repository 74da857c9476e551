// PLACEHOLDER: replaced by the real implementation in this session.
#include "core/failure.h"
#include "display/display.h"
namespace display {
void DrawEllipse(Point, float, int, std::optional<float>) { core::Fail(core::kIllegalFunctionCall); }
}
