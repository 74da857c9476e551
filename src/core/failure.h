#pragma once
// The program's one failure type: a numbered error with its fixed message.
#include <exception>
#include <string>
#include <utility>

namespace core {

enum FailureCode : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  // Files.
  kFileNotFound = 53,
  kBadFileMode = 54,
  kDiskFull = 61,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The message for a code, "Unknown error" for a code without one.
const char* FailureMessage(int code);

class Failure : public std::exception {
 public:
  // The detail says what the failure is about, such as the file a file error concerns; the
  // message stays the code's own.
  explicit Failure(int code, std::string detail = {}) : code_(code), detail_(std::move(detail)) {}
  int code() const { return code_; }
  const std::string& detail() const { return detail_; }
  const char* what() const noexcept override { return FailureMessage(code_); }
  // "detail: message", or the message alone: how every report names a failure.
  std::string Described() const { return detail_.empty() ? what() : detail_ + ": " + what(); }

 private:
  int code_;
  std::string detail_;
};

[[noreturn]] void Fail(int code);

// Ending the program on purpose (quit, window closed): not a failure. Only QUIT is
// deliberate; any other end keeps the unsaved picture for the next start.
struct ProgramEnd {
  int status = 0;
  bool deliberate = false;
};

}  // namespace core
