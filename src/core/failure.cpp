#include "core/failure.h"

#include <array>
#include <utility>

namespace core {

namespace {
// Codes and messages; file codes are added beside these.
constexpr std::array<std::pair<int, const char*>, 3> kMessages{{
    {kIllegalFunctionCall, "Illegal function call"},
    {kOverflow, "Overflow"},
    {kOutOfMemory, "Out of memory"},
}};
}  // namespace

const char* FailureMessage(int code) {
  for (const auto& [c, message] : kMessages) {
    if (c == code) return message;
  }
  return "Unknown error";
}

void Fail(int code) { throw Failure(code); }

}  // namespace core
