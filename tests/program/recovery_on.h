#pragma once
// Recovery on in a state folder of the test's own for as long as it lives.
#include <filesystem>

#include "program/recovery.h"
#include "temp_folder.h"

namespace program_test {

class RecoveryOn {
 public:
  explicit RecoveryOn(program::RecoveryWriter writer = program::RecoveryWriter::Thread) {
    program::EnableRecovery(Folder(), writer);
  }
  ~RecoveryOn() { program::DisableRecovery(); }
  RecoveryOn(const RecoveryOn&) = delete;
  RecoveryOn& operator=(const RecoveryOn&) = delete;
  std::filesystem::path Folder() const { return state_.Path() / "state"; }
  std::filesystem::path File() const { return Folder() / program::RecoveryFolder::kFileName; }

 private:
  ScopedTempFolder state_{"quortel-state"};
};

}  // namespace program_test
