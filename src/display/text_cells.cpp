// PLACEHOLDER: replaced by the real implementation in this session.
#include "core/failure.h"
#include "display/display.h"
namespace display {
void SetTextColour(int) { core::Fail(core::kIllegalFunctionCall); }
void SetTextCursor(int, int) { core::Fail(core::kIllegalFunctionCall); }
void PrintText(std::string_view) { core::Fail(core::kIllegalFunctionCall); }
}
