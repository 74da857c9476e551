#pragma once
// A private folder for the targets whose code takes plain names: made once, entered for each
// input and left between inputs, when the fuzzer's own folder is current again (it reads
// relative corpus paths there and writes what it finds), and removed at exit.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_support {

namespace detail {
inline std::string& Folder() {
  static std::string folder;
  return folder;
}
inline int& Home() {
  static int fd = -1;
  return fd;
}
inline void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
}
}  // namespace detail

inline const std::string& WorkFolder() { return detail::Folder(); }

// Makes the folder, "quortel-fuzz-NAME-" and six letters in the temporary folder.
inline void MakeWorkFolder(const std::string& name) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("quortel-fuzz-" + name + "-XXXXXX")).string();
  detail::Home() = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (detail::Home() < 0 || !::mkdtemp(pattern.data())) std::abort();
  detail::Folder() = pattern;
  std::atexit(detail::RemoveFolder);
}

inline void EnterWork() {
  if (::chdir(WorkFolder().c_str()) != 0) std::abort();
}
inline void LeaveWork() {
  if (detail::Home() >= 0 && ::fchdir(detail::Home()) != 0) std::abort();
}
// The folder emptied and entered, for a target that lays out every input's files afresh.
inline void EnterEmptyWork() {
  detail::RemoveFolder();
  if (::mkdir(WorkFolder().c_str(), 0700) != 0) std::abort();
  EnterWork();
}
// A finding: the fuzzer writes the input where it was started.
[[noreturn]] inline void Fault() {
  LeaveWork();
  std::abort();
}

}  // namespace fuzz_support
