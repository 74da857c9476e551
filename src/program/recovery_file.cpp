// The recovery copy's file and its folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "core/file_io.h"
#include "core/safe_file.h"
#include "pictures/picture_of_file.h"
#include "program/recovery.h"

namespace program {

namespace {

constexpr std::string_view kMagic = "QPUNSAVD";
constexpr char kVersion = 1;
constexpr size_t kNameBytes = pictures::kLongestPictureName;
constexpr size_t kHeaderBytes = kMagic.size() + 3 + kNameBytes;  // version, changed, length
constexpr size_t kPlanesBytes = size_t{display::kPlaneCount} * display::kPlaneBytes;
constexpr size_t kSumBytes = 8;
constexpr size_t kFileBytes = kHeaderBytes + kPlanesBytes + kSumBytes;
constexpr std::string_view kTemporaryPrefix = ".unsaved-picture-";

uint64_t CheckSum(std::string_view bytes) {
  uint64_t sum = 0xcbf29ce484222325;  // FNV-1a
  for (const char c : bytes) {
    sum ^= static_cast<uint8_t>(c);
    sum *= 0x100000001b3;
  }
  return sum;
}

// Only what the name field can hold ever becomes a name (it names files); a picture without
// a name has none.
bool IsNameOrNone(std::string_view name) { return name.empty() || pictures::IsPictureName(name); }

[[noreturn]] void Throw(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Each missing folder on the way made private, as the user's state folders are.
void MakeFolders(const std::filesystem::path& path) {
  std::filesystem::path partial;
  for (const auto& part : path) {
    partial /= part;
    // The root is there; the web app's file system answers EINVAL, not EEXIST, for it.
    if (partial == partial.root_path()) continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) Throw("cannot make " + partial.string());
  }
}

}  // namespace

bool WorthRecovering(const RecoveryCopy& copy) {
  if (!copy.changed) return false;
  for (const display::Plane& plane : copy.planes)
    if (std::any_of(plane.begin(), plane.end(), [](uint8_t b) { return b != 0xFF; })) return true;
  return false;
}

std::string RecoveryFileBytes(const RecoveryCopy& copy) {
  std::string bytes(kMagic);
  bytes += kVersion;
  bytes += static_cast<char>(copy.changed ? 1 : 0);
  const std::string_view name = std::string_view(copy.name).substr(0, kNameBytes);
  bytes += static_cast<char>(name.size());
  bytes += name;
  bytes.resize(kHeaderBytes, '\0');
  for (const display::Plane& plane : copy.planes)
    bytes.append(reinterpret_cast<const char*>(plane.data()), plane.size());
  const uint64_t sum = CheckSum(bytes);
  for (size_t i = 0; i < kSumBytes; ++i) bytes += static_cast<char>(sum >> (8 * i));
  return bytes;
}

std::optional<RecoveryCopy> RecoveryCopyFromBytes(std::string_view bytes) {
  if (bytes.size() != kFileBytes || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  uint64_t sum = 0;
  for (size_t i = 0; i < kSumBytes; ++i)
    sum |= uint64_t{static_cast<uint8_t>(bytes[kFileBytes - kSumBytes + i])} << (8 * i);
  if (sum != CheckSum(bytes.substr(0, kFileBytes - kSumBytes))) return std::nullopt;
  size_t at = kMagic.size();
  if (bytes[at++] != kVersion) return std::nullopt;
  const char changed = bytes[at++];
  const auto length = static_cast<size_t>(static_cast<uint8_t>(bytes[at++]));
  if (changed > 1 || length > kNameBytes) return std::nullopt;
  RecoveryCopy copy;
  copy.changed = changed == 1;
  copy.name = std::string(bytes.substr(at, length));
  if (!IsNameOrNone(copy.name)) return std::nullopt;
  at = kHeaderBytes;
  for (display::Plane& plane : copy.planes) {
    std::memcpy(plane.data(), bytes.data() + at, plane.size());
    at += plane.size();
  }
  return copy;
}

std::filesystem::path UserRecoveryFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::filesystem::path(state) / "quortel-paint";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return std::filesystem::path(home) / ".local" / "state" / "quortel-paint";
  return {};
}

RecoveryFolder::RecoveryFolder(const std::filesystem::path& path) {
  MakeFolders(path);
  folder_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder_ < 0) Throw("cannot open " + path.string());
  struct stat st{};
  if (::fstat(folder_, &st) != 0 || st.st_uid != ::geteuid()) {
    ::close(folder_);
    errno = EPERM;
    Throw(path.string() + " is not the user's own folder");
  }
  RemoveLeftovers();
}

RecoveryFolder::~RecoveryFolder() { ::close(folder_); }

void RecoveryFolder::RemoveLeftovers() {
  const int listing = ::dup(folder_);
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (std::string_view(entry->d_name).starts_with(kTemporaryPrefix))
      ::unlinkat(folder_, entry->d_name, 0);
  }
  ::closedir(dir);
}

std::optional<RecoveryCopy> RecoveryFolder::Read() const {
  // Not blocking: a FIFO planted there must not hold up the start.
  const int fd = ::openat(folder_, kFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st{};
  std::string bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(kFileBytes)) {
    bytes.resize(kFileBytes);
    const ssize_t got = core::ReadUpTo(fd, bytes.data(), bytes.size());
    bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
  }
  ::close(fd);
  return RecoveryCopyFromBytes(bytes);
}

void RecoveryFolder::Put(const RecoveryCopy& copy) {
  if (!WorthRecovering(copy)) {
    if (::unlinkat(folder_, kFileName, 0) != 0) {
      if (errno == ENOENT) return;
      Throw("cannot remove the recovery copy");
    }
    if (::fsync(folder_) != 0) Throw("cannot flush the recovery folder");
    return;
  }
  // Whatever stands in the way is replaced only when it is a file or a link, never a device.
  mode_t mode = 0;
  int unused = 0;
  if (core::StandingAt(folder_, kFileName, mode, unused) == core::Standing::Other) {
    errno = EEXIST;
    Throw(std::string(kFileName) + " is not a file");
  }
  core::TemporaryFile file;
  if ((errno = file.Create(folder_, kFileName, std::string(kTemporaryPrefix), "", 0600, false)))
    Throw("cannot create the recovery copy");
  const std::string bytes = RecoveryFileBytes(copy);
  if ((errno = file.Write(bytes.data(), bytes.size()))) Throw("cannot write the recovery copy");
  if ((errno = file.Finish())) Throw("cannot flush the recovery copy");
  if ((errno = file.PutInPlace(true))) Throw("cannot put the recovery copy in place");
  if (::fsync(folder_) != 0) Throw("cannot flush the recovery folder");
}

}  // namespace program
