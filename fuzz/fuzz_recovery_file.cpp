// Kept unsaved pictures of any bytes, read from the recovery folder. The check sum stops almost
// every changed file, so when the first byte is odd the rest gets a right sum first and the
// fields behind it are tried too. A file taken, written again, must read back as itself, and
// as the same bytes where it kept a history (an older file, or one whose history was dropped,
// is written anew); a crash, or a file taken that holds what the program never writes, is a
// fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pictures/picture_of_file.h"
#include "program/recovery.h"

namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
}

// FNV-1a over all but the last eight bytes, stored little-endian in those.
void RightSum(std::string& bytes) {
  if (bytes.size() < 8) return;
  uint64_t sum = 0xcbf29ce484222325;
  for (size_t i = 0; i + 8 < bytes.size(); ++i) {
    sum ^= static_cast<uint8_t>(bytes[i]);
    sum *= 0x100000001b3;
  }
  for (size_t i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>(sum >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "quortel-fuzz-kept-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  Folder() = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) RightSum(bytes);
  std::ofstream(Folder() / program::RecoveryFolder::kFileName, std::ios::binary | std::ios::trunc)
      << bytes;

  const program::RecoveryFolder folder(Folder());
  const std::optional<program::RecoveryCopy> read = folder.Read();
  if (read != program::RecoveryCopyFromBytes(bytes)) std::abort();
  if (!read) return 0;
  if (!read->name.empty() && !pictures::IsPictureName(read->name)) std::abort();
  const std::string written = program::RecoveryFileBytes(*read);
  if (program::RecoveryCopyFromBytes(written) != read) std::abort();
  if (read->history.Steps() > 0 && written != bytes) std::abort();
  return 0;
}
