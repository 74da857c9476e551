// Files replaced as one set, whole or not at all even when the program is killed or the power
// goes: the new files are written to temporaries beside the old ones and flushed, then a hidden
// commit record naming them is put in place, then they are renamed over the old files and the
// record is removed. Whoever finds a complete record later finishes its renames; temporaries
// without one are removed. So a failure before the record leaves the old set as it was, and
// once the record is on disk the new set is what the files become.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "core/file_io.h"
#include "core/safe_file.h"
#include "pictures/pictures.h"

namespace pictures {

namespace {

std::function<int(FileSetStep)>& Fault() {
  static std::function<int(FileSetStep)> fault;
  return fault;
}

// Runs a step unless a test makes it fail; false with errno set when it failed.
template <typename Op>
bool Step(FileSetStep step, Op op) {
  if (Fault()) {
    if (const int error = Fault()(step); error != 0) {
      errno = error;
      return false;
    }
  }
  return op();
}

// Puts a written file in place; a failure is the file error of replacing.
void Rename(FileSetStep step, const std::string& from, const std::string& to) {
  if (!Step(step, [&] { return ::rename(from.c_str(), to.c_str()) == 0; }))
    FailFileError(errno, FileStep::Replace);
}

// --- Names -------------------------------------------------------------------------------
// A temporary is "." + its target + "." + 16 hex digits: the leading "." keeps it apart from
// every picture name, the suffix and O_EXCL from anything already in the directory.
constexpr size_t kSuffixBytes = 17;

std::string RecordName(const std::string& first) { return "." + first + ".commit"; }
std::string RecordTarget(const std::string& first) { return first + ".commit"; }

// The target an entry of the directory is a temporary of, if it is one.
std::optional<std::string> TemporaryTarget(const std::string& entry) {
  if (entry.size() < 2 + kSuffixBytes || entry[0] != '.') return std::nullopt;
  const size_t dot = entry.size() - kSuffixBytes;
  if (entry[dot] != '.') return std::nullopt;
  for (size_t i = dot + 1; i < entry.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(entry[i]))) return std::nullopt;
  std::string target = entry.substr(1, dot - 1);
  if (target == "." || target == "..") return std::nullopt;
  return target;
}

bool IsTemporaryOf(const std::string& entry, const std::string& target) {
  const std::optional<std::string> of = TemporaryTarget(entry);
  return of && *of == target;
}

// --- The directory -----------------------------------------------------------------------
// Saves and recoveries in one directory take turns, so a second program in the same folder
// never removes the temporaries of a save still being written. Where the directory cannot be
// opened or locked, they go on unlocked: the files themselves will say what is wrong.
class DirectoryLock {
 public:
  DirectoryLock() : fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Renames and removals reach the disk with the directory. Some file systems refuse to sync
  // one; nothing better can be done there.
  void Sync() const {
    if (fd_ >= 0) ::fsync(fd_);
  }

 private:
  int fd_;
};

std::vector<std::string> DirectoryEntries() {
  std::vector<std::string> names;
  DIR* directory = ::opendir(".");
  if (!directory) return names;
  while (const dirent* entry = ::readdir(directory)) names.emplace_back(entry->d_name);
  ::closedir(directory);
  return names;
}

// --- Writing -----------------------------------------------------------------------------
// What a failed save leaves behind: nothing. The temporaries still listed are removed.
struct Temporaries {
  std::vector<std::string> names;
  ~Temporaries() {
    for (const std::string& name : names) ::unlink(name.c_str());
  }
};

// Writes a temporary for `target`, flushed and closed, and lists it for removal. A new file
// takes the mode of the one it replaces, so a private picture stays private.
std::string WriteTemporary(Temporaries& temporaries, const std::string& target,
                           std::span<const uint8_t> bytes) {
  core::TemporaryFile file;
  if (const int error = file.Create(AT_FDCWD, target, "." + target + ".", "", 0666, true))
    FailFileError(error, FileStep::Create);
  if (!Step(FileSetStep::Write, [] { return true; })) FailFileError(errno, FileStep::Write);
  if (const int error = file.Write(bytes.data(), bytes.size()))
    FailFileError(error, FileStep::Write);
  if (const int error = file.Finish()) FailFileError(error, FileStep::Write);
  temporaries.names.push_back(file.Name());
  file.Keep();
  return temporaries.names.back();
}

// A rename would replace what writing the file in place could not: a read-only file (its
// directory may still allow the rename), a directory, a device or pipe, or a file something
// else is mounted on.
void CheckReplaceable(const std::string& target) {
  mode_t mode = 0;
  bool mountRoot = false;
#ifdef STATX_TYPE
  struct statx info;
  const bool stated =
      ::statx(AT_FDCWD, target.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE, &info) == 0;
  if (stated) {
    mode = info.stx_mode;
#ifdef STATX_ATTR_MOUNT_ROOT
    mountRoot = (info.stx_attributes_mask & info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
#endif
  }
  // A sandbox may refuse statx itself; without it a mounted file is only found by its rename.
  const bool plainStat = !stated && (errno == ENOSYS || errno == EPERM);
#else
  // No statx here (a browser's file system): nothing is mounted on a file there.
  const bool stated = false;
  const bool plainStat = true;
#endif
  if (!stated) {
    struct stat plain;
    if (plainStat && ::lstat(target.c_str(), &plain) == 0) {
      mode = plain.st_mode;
    } else {
      if (errno == ENOENT) return;
      FailFileError(errno, FileStep::Replace);
    }
  }
  if (S_ISLNK(mode)) return;  // the link itself is replaced, never what it names
  if (!S_ISREG(mode) || mountRoot) core::Fail(core::kPathFileAccessError);
  if (::access(target.c_str(), W_OK) != 0) FailFileError(errno, FileStep::Replace);
}

// --- The commit record -------------------------------------------------------------------
// A first line, the number of files, each temporary and its target ended by NUL bytes, then
// a checksum of all that. Names may hold any byte but "/" and NUL.
using Renames = std::vector<std::pair<std::string, std::string>>;  // temporary, target

constexpr char kRecordHeading[] = "QUORTEL FILE SET 1\n";
constexpr size_t kMostRecordBytes = 1 << 16;
constexpr size_t kMostRecordFiles = 64;
constexpr size_t kChecksumBytes = 17;  // 16 hex digits and a newline

unsigned long long Checksum(const std::string& bytes) {
  unsigned long long hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return hash;
}

std::string RecordBytes(const Renames& renames) {
  std::string bytes = kRecordHeading + std::to_string(renames.size()) + "\n";
  for (const auto& [temporary, target] : renames) {
    bytes += temporary;
    bytes += '\0';
    bytes += target;
    bytes += '\0';
  }
  char sum[kChecksumBytes + 1];
  std::snprintf(sum, sizeof sum, "%016llx\n", Checksum(bytes));
  return bytes + sum;
}

// The renames of a complete record; nothing for a damaged or cut one, or for one naming
// anything but plain names and their own temporaries.
std::optional<Renames> ParseRecord(const std::string& bytes) {
  if (bytes.size() < kChecksumBytes) return std::nullopt;
  const std::string body = bytes.substr(0, bytes.size() - kChecksumBytes);
  char sum[kChecksumBytes + 1];
  std::snprintf(sum, sizeof sum, "%016llx\n", Checksum(body));
  if (bytes.compare(body.size(), kChecksumBytes, sum) != 0) return std::nullopt;
  if (body.rfind(kRecordHeading, 0) != 0) return std::nullopt;
  size_t at = sizeof kRecordHeading - 1;
  const size_t line = body.find('\n', at);
  if (line == std::string::npos) return std::nullopt;
  const std::string count = body.substr(at, line - at);
  if (count.empty() || count.size() > 2 || count.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const size_t files = std::stoul(count);
  if (files == 0 || files > kMostRecordFiles) return std::nullopt;
  at = line + 1;
  const auto next = [&](std::string& name) {
    const size_t end = body.find('\0', at);
    if (end == std::string::npos) return false;
    name = body.substr(at, end - at);
    at = end + 1;
    return true;
  };
  Renames renames(files);
  for (auto& [temporary, target] : renames) {
    if (!next(temporary) || !next(target)) return std::nullopt;
    try {
      CheckFileName(target);
    } catch (const core::Failure&) {
      return std::nullopt;
    }
    if (!IsTemporaryOf(temporary, target)) return std::nullopt;
  }
  if (at != body.size()) return std::nullopt;
  return renames;
}

// The record's bytes; nothing when there is no record, or no plain file of that name.
std::optional<std::string> ReadRecord(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.resize(kMostRecordBytes + 1);
    const ssize_t n = core::ReadUpTo(fd, bytes.data(), bytes.size());
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

// Puts the record in place atomically: written to a temporary, flushed, renamed, and the
// directory flushed, so the record is either whole on disk or not there at all.
void PlaceRecord(const DirectoryLock& lock, Temporaries& temporaries, const std::string& first,
                 const Renames& renames) {
  const std::string bytes = RecordBytes(renames);
  const std::string temporary =
      WriteTemporary(temporaries, RecordTarget(first),
                     {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  Rename(FileSetStep::Record, temporary, RecordName(first));
  temporaries.names.pop_back();
  lock.Sync();
}

// Does the renames a record names that are not done yet: a temporary no longer there was
// renamed already. The record is removed once all are in place.
void RollForward(const DirectoryLock& lock, const std::string& record, const Renames& renames) {
  for (const auto& [temporary, target] : renames) {
    struct stat info;
    if (::lstat(temporary.c_str(), &info) != 0) {
      if (errno == ENOENT) continue;
      FailFileError(errno, FileStep::Replace);
    }
    CheckReplaceable(target);
    Rename(FileSetStep::Rename, temporary, target);
  }
  lock.Sync();
  ::unlink(record.c_str());
  lock.Sync();
}

// Finishes or drops the record of the set whose first file is `first`; fails when a complete
// one cannot be finished, leaving it for the next try.
void SettleRecord(const DirectoryLock& lock, const std::string& first) {
  const std::string record = RecordName(first);
  const std::optional<std::string> bytes = ReadRecord(record);
  if (!bytes) return;
  if (const std::optional<Renames> renames = ParseRecord(*bytes)) {
    RollForward(lock, record, *renames);
    return;
  }
  // Cut short or damaged: the set it was for never began to be renamed.
  ::unlink(record.c_str());
  lock.Sync();
}

void RemoveTemporaries(const DirectoryLock& lock, const std::set<std::string>& targets) {
  bool removed = false;
  for (const std::string& entry : DirectoryEntries()) {
    const std::optional<std::string> target = TemporaryTarget(entry);
    if (target && targets.contains(*target)) removed |= ::unlink(entry.c_str()) == 0;
  }
  if (removed) lock.Sync();
}

void RecoverLocked(const DirectoryLock& lock, std::span<const std::string> names) {
  if (names.empty()) return;
  SettleRecord(lock, names.front());
  std::set<std::string> targets(names.begin(), names.end());
  targets.insert(RecordTarget(names.front()));
  RemoveTemporaries(lock, targets);
}

}  // namespace

void SaveFileSet(std::span<const FileToSave> files) {
  for (const FileToSave& file : files) CheckFileName(file.name);
  if (files.empty()) return;

  const DirectoryLock lock;
  std::vector<std::string> names;
  for (const FileToSave& file : files) names.push_back(file.name);
  RecoverLocked(lock, names);

  Temporaries temporaries;
  Renames renames;
  for (const FileToSave& file : files)
    renames.emplace_back(WriteTemporary(temporaries, file.name, file.bytes), file.name);

  // Everything a rename could refuse is checked before the record commits the set.
  for (const FileToSave& file : files) CheckReplaceable(file.name);
  PlaceRecord(lock, temporaries, files.front().name, renames);
  // From here on the record speaks for the temporaries.
  temporaries.names.clear();

  const std::string record = RecordName(files.front().name);
  try {
    for (const auto& [temporary, target] : renames) Rename(FileSetStep::Rename, temporary, target);
  } catch (const core::Failure&) {
    // One more go at the rest, as the next start would; if that fails too the record stays
    // for a later one, and the old set is gone either way.
    try {
      RollForward(lock, record, renames);
      return;
    } catch (const core::Failure&) {
    }
    throw;
  }
  lock.Sync();
  ::unlink(record.c_str());
  lock.Sync();
}

void RecoverFileSet(std::span<const std::string> names) {
  for (const std::string& name : names) CheckFileName(name);
  const DirectoryLock lock;
  RecoverLocked(lock, names);
}

void RecoverFileSets() {
  const DirectoryLock lock;
  const std::vector<std::string> entries = DirectoryEntries();
  // A set that cannot be finished keeps its record and temporaries for its next SAVE or LOAD.
  std::set<std::string> pending;
  for (const std::string& entry : entries) {
    constexpr std::string_view kEnd = ".commit";
    if (entry.size() <= 1 + kEnd.size() || entry[0] != '.' || !entry.ends_with(kEnd)) continue;
    const std::string first = entry.substr(1, entry.size() - 1 - kEnd.size());
    try {
      CheckFileName(first);
      SettleRecord(lock, first);
    } catch (const core::Failure&) {
      if (const std::optional<std::string> bytes = ReadRecord(entry))
        if (const std::optional<Renames> renames = ParseRecord(*bytes))
          for (const auto& [temporary, target] : *renames) pending.insert(temporary);
    }
  }
  bool removed = false;
  for (const std::string& entry : entries)
    if (TemporaryTarget(entry) && !pending.contains(entry)) removed |= ::unlink(entry.c_str()) == 0;
  if (removed) lock.Sync();
}

void SetFileSetFault(std::function<int(FileSetStep)> fault) { Fault() = std::move(fault); }

}  // namespace pictures
