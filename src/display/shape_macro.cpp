// PLACEHOLDER: replaced by the real implementation in this session.
#include "core/failure.h"
#include "display/display.h"
namespace display {
void RunShapeMacro(std::string_view) { core::Fail(core::kIllegalFunctionCall); }
}
