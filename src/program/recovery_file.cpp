// The recovery copy's file and its folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/file_io.h"
#include "core/safe_file.h"
#include "pictures/picture_of_file.h"
#include "program/recovery.h"

namespace program {

namespace {

constexpr std::string_view kMagic = "QPUNSAVD";
constexpr char kVersion = 2;
constexpr char kVersionWithoutHistory = 1;
constexpr size_t kNameBytes = pictures::kLongestPictureName;
constexpr size_t kHeaderBytes = kMagic.size() + 3 + kNameBytes;  // version, changed, length
constexpr size_t kPlanesBytes = size_t{display::kPlaneCount} * display::kPlaneBytes;
constexpr size_t kSumBytes = 8;
constexpr size_t kFileBytes = kHeaderBytes + kPlanesBytes + kSumBytes;  // without history
constexpr size_t kHistoryLengthBytes = 4;
constexpr size_t kLargestFileBytes =
    kFileBytes + kHistoryLengthBytes + pictures::kLargestHistoryFile;
// Windows of one user at once; a start finding every place held keeps no copy.
constexpr int kMostPlaces = 64;

// Each byte goes in unsigned, so the sum does not depend on whether char is signed.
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

// Takes the error number from errno, so a caller comes here straight from the failed call or sets
// errno first.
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
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
      Throw("cannot make " + partial.string());
  }
}

std::string FileNameOf(int place) {
  std::string name = RecoveryFolder::kFileName;
  return place == 0 ? name : name + "." + std::to_string(place);
}
// ".unsaved-picture-" as ever for the first copy; ".unsaved-picture.N-" for the others.
std::string TemporaryPrefixOf(int place) { return "." + FileNameOf(place) + "-"; }

// The place a copy's name gives, if it is one.
std::optional<int> PlaceOfName(std::string_view name) {
  const std::string_view first = RecoveryFolder::kFileName;
  if (name == first) return 0;
  if (!name.starts_with(first) || name.size() < first.size() + 2 || name[first.size()] != '.')
    return std::nullopt;
  const std::string_view digits = name.substr(first.size() + 1);
  if (digits.size() > 2 || digits.front() == '0') return std::nullopt;
  int place = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    place = place * 10 + (c - '0');
  }
  if (place >= kMostPlaces) return std::nullopt;
  return place;
}

// What holds a place: the folder itself for the first copy, so that one window leaves nothing
// in the folder but its copy, as ever; "unsaved-picture.N.lock" for the others.
std::string LockNameOf(int place) { return place == 0 ? "." : FileNameOf(place) + ".lock"; }

// The lock of `place`, when no running program holds it: a descriptor, else -1. A holder
// removes its lock file as it lets go, so a lock taken on a file no longer there is tried
// again on the new one.
int TryHold(int folder, int place) {
  const std::string name = LockNameOf(place);
  const int flags =
      place == 0 ? O_RDONLY | O_DIRECTORY : O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK;
  for (int tries = 0; tries < 3; ++tries) {
    const int fd = ::openat(folder, name.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat held {};
    struct stat there {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 ||
        !(place == 0 ? S_ISDIR(held.st_mode) : S_ISREG(held.st_mode))) {
      ::close(fd);
      return -1;
    }
    if (place == 0) return fd;  // the folder stays; only lock files go
    if (::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == there.st_dev && held.st_ino == there.st_ino)
      return fd;
    ::close(fd);
  }
  return -1;
}

void LetGo(int folder, int place, int lock) {
  if (place != 0) ::unlinkat(folder, LockNameOf(place).c_str(), 0);
  ::close(lock);
}

}  // namespace

// White is 0xFF in every plane, so one differing byte in one plane is enough to keep the copy.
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
  const std::vector<uint8_t> history = copy.history.FileBytes();
  for (size_t i = 0; i < kHistoryLengthBytes; ++i)
    bytes += static_cast<char>(history.size() >> (8 * i));
  // The history carries a check sum of its own: this one need not go over it.
  const uint64_t sum = CheckSum(bytes);
  for (size_t i = 0; i < kSumBytes; ++i) bytes += static_cast<char>(sum >> (8 * i));
  bytes.append(history.begin(), history.end());
  return bytes;
}

std::optional<RecoveryCopy> RecoveryCopyFromBytes(std::string_view bytes) {
  if (bytes.size() < kFileBytes || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const char version = bytes[kMagic.size()];
  if (version != kVersion && version != kVersionWithoutHistory) return std::nullopt;
  // The summed part: the header and planes, then (with a history) the history's length.
  const size_t summed =
      kHeaderBytes + kPlanesBytes + (version == kVersion ? kHistoryLengthBytes : 0);
  if (bytes.size() < summed + kSumBytes) return std::nullopt;
  size_t historyBytes = 0;
  for (size_t i = 0; version == kVersion && i < kHistoryLengthBytes; ++i)
    historyBytes |= size_t{static_cast<uint8_t>(bytes[kHeaderBytes + kPlanesBytes + i])} << (8 * i);
  if (bytes.size() != summed + kSumBytes + historyBytes) return std::nullopt;
  uint64_t sum = 0;
  for (size_t i = 0; i < kSumBytes; ++i)
    sum |= uint64_t{static_cast<uint8_t>(bytes[summed + i])} << (8 * i);
  if (sum != CheckSum(bytes.substr(0, summed))) return std::nullopt;
  size_t at = kMagic.size() + 1;
  const char changed = bytes[at++];
  const auto length = static_cast<size_t>(static_cast<uint8_t>(bytes[at++]));
  if (changed > 1 || length > kNameBytes) return std::nullopt;
  RecoveryCopy copy;
  copy.changed = changed == 1;
  copy.name = std::string(bytes.substr(at, length));
  if (!IsNameOrNone(copy.name)) return std::nullopt;
  // The field behind the name is written empty: anything there is not a copy of ours.
  at += length;
  if (bytes.substr(at, kHeaderBytes - at).find_first_not_of('\0') != std::string_view::npos)
    return std::nullopt;
  at = kHeaderBytes;
  for (display::Plane& plane : copy.planes) {
    std::memcpy(plane.data(), bytes.data() + at, plane.size());
    at += plane.size();
  }
  if (version == kVersion) {
    const auto* history = reinterpret_cast<const uint8_t*>(bytes.data()) + summed + kSumBytes;
    std::optional<pictures::History> kept =
        pictures::History::FromFileBytes({history, historyBytes});
    // A history that is not this picture's own is dropped, not the picture.
    if (kept && kept->Newest() == copy.planes) copy.history = std::move(*kept);
  }
  return copy;
}

std::filesystem::path UserRecoveryFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative path would make the folder depend on the current directory, which opening a picture
  // changes.
  if (state != nullptr && state[0] == '/') return std::filesystem::path(state) / "quortel-paint";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return std::filesystem::path(home) / ".local" / "state" / "quortel-paint";
  return {};
}

RecoveryFolder::RecoveryFolder(const std::filesystem::path& path, bool ownCopy) {
  MakeFolders(path);
  folder_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder_ < 0) Throw("cannot open " + path.string());
  struct stat st {};
  if (::fstat(folder_, &st) != 0 || st.st_uid != ::geteuid()) {
    ::close(folder_);
    errno = EPERM;
    Throw(path.string() + " is not the user's own folder");
  }
  if (ownCopy) {
    ClaimCopy();
    if (lock_ < 0) {
      ::close(folder_);
      errno = EBUSY;
      Throw("every place for an unsaved picture in " + path.string() + " is held");
    }
  }
  RemoveLeftovers();
}

RecoveryFolder::~RecoveryFolder() {
  if (lock_ >= 0) LetGo(folder_, place_, lock_);
  ::close(folder_);
}

std::string RecoveryFolder::FileName() const { return FileNameOf(place_); }

void RecoveryFolder::ClaimCopy() {
  // The copies there, the newest first.
  std::vector<std::pair<timespec, int>> copies;
  if (const int listing = ::dup(folder_); listing >= 0) {
    if (DIR* dir = ::fdopendir(listing)) {
      while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (const auto place = PlaceOfName(entry->d_name);
            place && ::fstatat(folder_, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
          copies.emplace_back(st.st_mtim, *place);
      }
      ::closedir(dir);
    } else {
      ::close(listing);
    }
  }
  std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec > b.first.tv_sec;
    if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec > b.first.tv_nsec;
    return a.second < b.second;
  });
  // The newest copy worth putting back that no running program holds is this one's now;
  // else the first free place with nothing there worth keeping, so no copy is written over.
  const auto claim = [&](int place, bool wantCopy) {
    const int lock = TryHold(folder_, place);
    if (lock < 0) return false;
    const std::optional<RecoveryCopy> copy = ReadPlace(place);
    if ((copy && WorthRecovering(*copy)) != wantCopy) {
      LetGo(folder_, place, lock);
      return false;
    }
    place_ = place;
    lock_ = lock;
    return true;
  };
  for (const auto& [when, place] : copies)
    if (claim(place, true)) return;
  for (int place = 0; place < kMostPlaces; ++place)
    if (claim(place, false)) return;
}

void RecoveryFolder::RemoveLeftovers() {
  const int listing = ::dup(folder_);
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return;
  }
  const std::string prefix = TemporaryPrefixOf(place_);
  while (const dirent* entry = ::readdir(dir)) {
    if (std::string_view(entry->d_name).starts_with(prefix)) ::unlinkat(folder_, entry->d_name, 0);
  }
  ::closedir(dir);
}

std::optional<RecoveryCopy> RecoveryFolder::Read() const { return ReadPlace(place_); }

std::optional<RecoveryCopy> RecoveryFolder::ReadPlace(int place) const {
  // Not blocking: a FIFO planted there must not hold up the start.
  const int fd =
      ::openat(folder_, FileNameOf(place).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      st.st_size >= static_cast<off_t>(kFileBytes) &&
      st.st_size <= static_cast<off_t>(kLargestFileBytes)) {
    bytes.resize(static_cast<size_t>(st.st_size));
    const ssize_t got = core::ReadUpTo(fd, bytes.data(), bytes.size());
    bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
  }
  ::close(fd);
  return RecoveryCopyFromBytes(bytes);
}

void RecoveryFolder::Put(const RecoveryCopy& copy) {
  const std::string fileName = FileName();
  if (!WorthRecovering(copy)) {
    if (::unlinkat(folder_, fileName.c_str(), 0) != 0) {
      if (errno == ENOENT) return;
      Throw("cannot remove the recovery copy");
    }
    if (::fsync(folder_) != 0) Throw("cannot flush the recovery folder");
    return;
  }
  // Whatever stands in the way is replaced only when it is a file or a link, never a device.
  mode_t mode = 0;
  int unused = 0;
  if (core::StandingAt(folder_, fileName, mode, unused) == core::Standing::Other) {
    errno = EEXIST;
    Throw(fileName + " is not a file");
  }
  core::TemporaryFile file;
  if ((errno = file.Create(folder_, fileName, TemporaryPrefixOf(place_), "", 0600, false)))
    Throw("cannot create the recovery copy");
  const std::string bytes = RecoveryFileBytes(copy);
  if ((errno = file.Write(bytes.data(), bytes.size()))) Throw("cannot write the recovery copy");
  if ((errno = file.Finish())) Throw("cannot flush the recovery copy");
  if ((errno = file.PutInPlace(true))) Throw("cannot put the recovery copy in place");
  if (::fsync(folder_) != 0) Throw("cannot flush the recovery folder");
}

}  // namespace program
