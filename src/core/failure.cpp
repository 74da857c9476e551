/*
 * Maps failure codes to fixed message texts by a linear search of one table, and throws the
 * exception whose what() uses that search.
 */
#include "core/failure.h"

#include <array>
#include <utility>

namespace core {

namespace {
// The element count is spelled out, so another row does not compile until it is raised too.
constexpr std::array<std::pair<int, const char*>, 11> kMessages{{
    {kIllegalFunctionCall, "Illegal function call"},
    {kOverflow, "Overflow"},
    {kOutOfMemory, "Out of memory"},
    {kFileNotFound, "File not found"},
    {kBadFileMode, "Bad file mode"},
    {kDiskFull, "Disk full"},
    {kBadFileName, "Bad file name"},
    {kTooManyFiles, "Too many files"},
    {kPermissionDenied, "Permission denied"},
    {kPathFileAccessError, "Path/File access error"},
    {kPathNotFound, "Path not found"},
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
