// PLACEHOLDER: replaced by the real implementation in this session.
#include "core/failure.h"
#include "display/display.h"
namespace display {
void GetBlock(Point, Point, std::span<int16_t>) { core::Fail(core::kIllegalFunctionCall); }
void PutBlock(Point, std::span<const int16_t>) { core::Fail(core::kIllegalFunctionCall); }
}
