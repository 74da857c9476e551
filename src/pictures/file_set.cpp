// Files replaced as one set, whole or not at all even when the program is killed or the power
// goes: the new files are written to temporaries beside the old ones and flushed, then a hidden
// commit record naming them and a name aside for each old file is written and flushed; then
// each old file is renamed aside and its temporary over it, and once all are in place the old
// files and the record are removed. A save that cannot finish puts the old files back; so does
// whoever finds a record whose temporaries are not all in place. Temporaries without a record
// are removed. So a failed or killed save leaves the old set, a finished one the new set.
//
// The folder may be shared (a class's pictures): only records and temporaries of the running
// user's own are acted on or removed, anything of another user's is left as it is, and a save
// the kernel would refuse half way is refused before anything is written.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "core/file_io.h"
#include "core/safe_file.h"
#include "pictures/history.h"
#include "pictures/pictures.h"

namespace pictures {

namespace {

std::function<int(FileSetStep)>& Fault() {
  static std::function<int(FileSetStep)> fault;
  return fault;
}

std::function<int(std::span<const FileToSave>)>& Keeper() {
  static std::function<int(std::span<const FileToSave>)> keeper;
  return keeper;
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

// --- What stands at a name -------------------------------------------------------------------
// Whether anything is there, never followed; a name that cannot be looked at counts as taken.
bool Exists(const std::string& name) {
  struct stat info;
  return ::lstat(name.c_str(), &info) == 0 || errno != ENOENT;
}

// Whether the running user owns what is at the name (a link itself, not what it names).
bool Owned(const std::string& name) {
  struct stat info;
  return ::lstat(name.c_str(), &info) == 0 && info.st_uid == ::geteuid();
}

// --- Names -------------------------------------------------------------------------------
// A temporary is "." + its target + "." + 16 hex digits: the leading "." keeps it apart from
// every picture name, the suffix and O_EXCL from anything already in the directory. An old
// file renamed aside takes a name of the same form. A record is "." + the set's first file +
// "." + 16 hex digits + ".commit", a name no one else can take from its maker; the previous
// version's was "." + the first file + ".commit".
constexpr size_t kSuffixBytes = 17;
constexpr std::string_view kRecordEnd = ".commit";

bool IsSuffix(std::string_view suffix) {
  if (suffix.size() != kSuffixBytes || suffix[0] != '.') return false;
  for (const char c : suffix.substr(1))
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The target an entry of the directory is a temporary of, if it is one.
std::optional<std::string> TemporaryTarget(const std::string& entry) {
  if (entry.size() < 2 + kSuffixBytes || entry[0] != '.') return std::nullopt;
  if (!IsSuffix(std::string_view(entry).substr(entry.size() - kSuffixBytes))) return std::nullopt;
  std::string target = entry.substr(1, entry.size() - kSuffixBytes - 1);
  if (target == "." || target == "..") return std::nullopt;
  return target;
}

bool IsTemporaryOf(const std::string& entry, const std::string& target) {
  const std::optional<std::string> of = TemporaryTarget(entry);
  return of && *of == target;
}

// The first file of the set an entry of the directory is the record of, if it is one.
std::optional<std::string> RecordFirst(const std::string& entry) {
  if (entry.size() <= 1 + kRecordEnd.size() || entry[0] != '.' || !entry.ends_with(kRecordEnd))
    return std::nullopt;
  std::string_view first(entry);
  first.remove_prefix(1);
  first.remove_suffix(kRecordEnd.size());
  if (first.size() > kSuffixBytes && IsSuffix(first.substr(first.size() - kSuffixBytes)))
    first.remove_suffix(kSuffixBytes);
  try {
    CheckFileName(first);
  } catch (const core::Failure&) {
    return std::nullopt;
  }
  return std::string(first);
}

// The files a set may hold, known from its first one: that file, and where it is plane 0 of a
// picture (CAT0.GRA) the picture's other three and its history (CAT.HST).
std::set<std::string> SetNames(const std::string& first) {
  std::set<std::string> names{first};
  const size_t dot = first.rfind('.');
  if (dot != std::string::npos && dot > 0 && first[dot - 1] == '0') {
    for (const char k : {'1', '2', '3'}) {
      std::string name = first;
      name[dot - 1] = k;
      names.insert(std::move(name));
    }
    if (dot > 1) names.insert(HistoryFileName(first.substr(0, dot - 1)));
  }
  return names;
}

// A name of the temporaries' form for `target` that nothing has now.
std::string FreeNameAside(const std::string& target) {
  static std::mt19937_64 random{std::random_device{}()};
  for (;;) {
    char digits[kSuffixBytes + 1];
    std::snprintf(digits, sizeof digits, ".%016llx", static_cast<unsigned long long>(random()));
    std::string name = "." + target + digits;
    if (!Exists(name)) return name;
  }
}

// --- The folder --------------------------------------------------------------------------
// Saves and recoveries of one user in one folder take turns, so a second program never
// removes the temporaries of a save still being written. The lock is a file of the user's own
// in the folder, made for the turn and removed after it: no one else can open it to hold it.
// Where it cannot be made (a folder we may not write, a name taken by another user) they go
// on unlocked, as nothing of ours can be in the way there. A turn not had within 2 s is given
// up: nobody makes the program wait. Once given up in a folder, later turns there are not
// waited for until one is had again, so a start with its intro pictures waits but once.
class FolderLock {
 public:
  FolderLock()
      : name_(".quortel-lock." + std::to_string(::geteuid())),
        folder_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    struct stat folder {};
    if (folder_ >= 0) ::fstat(folder_, &folder);
    static std::optional<std::pair<dev_t, ino_t>> givenUp;
    const std::pair<dev_t, ino_t> here{folder.st_dev, folder.st_ino};
    const auto deadline = std::chrono::steady_clock::now() +
                          (givenUp == here ? std::chrono::seconds(0) : std::chrono::seconds(2));
#ifdef __EMSCRIPTEN__
    // A browser tab's folder is its own memory, which no other program shares; a lock file
    // there would only be copied into the browser's storage with the pictures.
    return;
#endif
    for (;;) {
      const int fd = ::open(
          name_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
      if (fd < 0) break;
      struct stat held;
      if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid()) {
        ::close(fd);
        break;
      }
      bool locked = true;
      while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
          locked = false;  // no locks on this file system
          break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
          ::close(fd);
          timedOut_ = true;
          givenUp = here;
          return;
        }
        ::usleep(10000);
      }
      // The program that held it last removes it: only the file still at the name counts.
      struct stat named;
      if (!locked || (::lstat(name_.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
                      named.st_ino == held.st_ino)) {
        fd_ = fd;
        locked_ = locked;
        break;
      }
      ::close(fd);
      if (std::chrono::steady_clock::now() >= deadline) {
        timedOut_ = true;
        givenUp = here;
        return;
      }
    }
    if (givenUp == here) givenUp.reset();
  }
  ~FolderLock() {
    if (locked_) ::unlink(name_.c_str());
    if (fd_ >= 0) ::close(fd_);
    if (folder_ >= 0) ::close(folder_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Another program of ours kept the turn past the bound.
  bool TimedOut() const { return timedOut_; }

  // Renames and removals reach the disk with the directory. Some file systems refuse to sync
  // one; nothing better can be done there.
  void Sync() const {
    if (folder_ >= 0) ::fsync(folder_);
  }

 private:
  std::string name_;
  int folder_;
  int fd_ = -1;
  bool locked_ = false;
  bool timedOut_ = false;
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

// Writes a new file `prefix` + 16 hex digits + `suffix` for `target`, flushed and closed; it
// is removed again unless kept.
void WriteNew(core::TemporaryFile& file, const std::string& target, const std::string& suffix,
              mode_t mode, bool keepMode, std::span<const uint8_t> bytes) {
  if (const int error = file.Create(AT_FDCWD, target, "." + target + ".", suffix, mode, keepMode))
    FailFileError(error, FileStep::Create);
  if (!Step(FileSetStep::Write, [] { return true; })) FailFileError(errno, FileStep::Write);
  if (const int error = file.Write(bytes.data(), bytes.size()))
    FailFileError(error, FileStep::Write);
  if (const int error = file.Finish()) FailFileError(error, FileStep::Write);
}

// Writes a temporary for `target` and lists it for removal. A new file takes the mode of the
// one it replaces, so a private picture stays private.
std::string WriteTemporary(Temporaries& temporaries, const std::string& target,
                           std::span<const uint8_t> bytes) {
  core::TemporaryFile file;
  WriteNew(file, target, "", 0666, true, bytes);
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

// In a sticky folder (a class share) only a file's owner, the folder's owner or root may
// rename it: a save over another user's file there would fail half way, so it fails first.
void CheckStickyRule(const struct stat& folder, const std::string& target) {
  const uid_t self = ::geteuid();
  if ((folder.st_mode & S_ISVTX) == 0 || self == 0 || folder.st_uid == self) return;
  struct stat info;
  if (::lstat(target.c_str(), &info) == 0 && info.st_uid != self)
    FailFileError(EPERM, FileStep::Replace);
}

// --- The commit record -------------------------------------------------------------------
// A first line, the number of files, each temporary, its target and the name its old file
// goes aside to (empty when there was none) ended by NUL bytes, then a checksum of all that.
// The previous version's records, still read, have no names aside and are only finished.
struct Renamed {
  std::string temporary;
  std::string target;
  std::string aside;
};
struct Record {
  bool previous = false;
  std::vector<Renamed> files;
};

constexpr char kRecordHeading[] = "QUORTEL FILE SET 2\n";
constexpr char kPreviousHeading[] = "QUORTEL FILE SET 1\n";
constexpr size_t kHeadingBytes = sizeof kRecordHeading - 1;
constexpr size_t kMostRecordBytes = 1 << 16;
constexpr size_t kChecksumBytes = 17;  // 16 hex digits and a newline

std::string Checksum(const std::string& bytes) {
  unsigned long long hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  char sum[kChecksumBytes + 1];
  std::snprintf(sum, sizeof sum, "%016llx\n", hash);
  return sum;
}

std::string RecordBytes(const std::vector<Renamed>& files) {
  std::string bytes = kRecordHeading + std::to_string(files.size()) + "\n";
  for (const Renamed& file : files)
    for (const std::string* name : {&file.temporary, &file.target, &file.aside}) {
      bytes += *name;
      bytes += '\0';
    }
  return bytes + Checksum(bytes);
}

// The files of a complete record of the set whose first file is `first`; nothing for a
// damaged or cut one, or for one naming anything but files of that set, each with
// temporaries of its own form.
std::optional<Record> ParseRecord(const std::string& bytes, const std::string& first) {
  if (bytes.size() < kHeadingBytes + kChecksumBytes) return std::nullopt;
  const std::string body = bytes.substr(0, bytes.size() - kChecksumBytes);
  if (bytes.compare(body.size(), kChecksumBytes, Checksum(body)) != 0) return std::nullopt;
  Record record;
  record.previous = body.compare(0, kHeadingBytes, kPreviousHeading) == 0;
  if (!record.previous && body.compare(0, kHeadingBytes, kRecordHeading) != 0) return std::nullopt;
  size_t at = kHeadingBytes;
  const size_t line = body.find('\n', at);
  if (line == std::string::npos) return std::nullopt;
  const std::string count = body.substr(at, line - at);
  const std::set<std::string> allowed = SetNames(first);
  if (count.size() != 1 || count[0] < '1' || static_cast<size_t>(count[0] - '0') > allowed.size())
    return std::nullopt;
  at = line + 1;
  const auto next = [&](std::string& name) {
    const size_t end = body.find('\0', at);
    if (end == std::string::npos) return false;
    name = body.substr(at, end - at);
    at = end + 1;
    return true;
  };
  record.files.resize(static_cast<size_t>(count[0] - '0'));
  std::set<std::string> targets;
  for (auto& [temporary, target, aside] : record.files) {
    if (!next(temporary) || !next(target) || (!record.previous && !next(aside)))
      return std::nullopt;
    if (!allowed.contains(target) || !targets.insert(target).second) return std::nullopt;
    if (!IsTemporaryOf(temporary, target)) return std::nullopt;
    if (!aside.empty() && (!IsTemporaryOf(aside, target) || aside == temporary))
      return std::nullopt;
  }
  if (at != body.size()) return std::nullopt;
  return record;
}

// The bytes of a record of the running user's own; nothing when there is none at the name, or
// no plain file of ours: another user's record is never acted on.
std::optional<std::string> ReadRecord(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
    bytes.emplace(kMostRecordBytes + 1, '\0');
    const ssize_t n = core::ReadUpTo(fd, bytes->data(), bytes->size());
    bytes->resize(n < 0 ? 0 : static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

// Writes the record and flushes it with the directory, so it is either whole on disk before
// any old file moves or cut short, which its checksum tells. Its name.
std::string PlaceRecord(const FolderLock& lock, const std::string& first,
                        const std::vector<Renamed>& files) {
  const std::string bytes = RecordBytes(files);
  core::TemporaryFile file;
  WriteNew(file, first, std::string(kRecordEnd), 0600, false,
           {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  if (!Step(FileSetStep::Record, [&] {
        lock.Sync();
        return true;
      }))
    FailFileError(errno, FileStep::Replace);
  std::string name = file.Name();
  file.Keep();
  return name;
}

// Moves each old file aside and its temporary over it, those not done yet: a temporary no
// longer there is in place already. Saving only.
void MoveIn(const std::vector<Renamed>& files) {
  for (const Renamed& file : files) {
    if (!Exists(file.temporary)) continue;
    if (!file.aside.empty() && !Exists(file.aside))
      Rename(FileSetStep::Rename, file.target, file.aside);
    Rename(FileSetStep::Rename, file.temporary, file.target);
  }
}

// The new set is whole: the old files and the record go.
void Finish(const FolderLock& lock, const std::string& record, const std::vector<Renamed>& files) {
  lock.Sync();
  for (const Renamed& file : files)
    if (!file.aside.empty()) ::unlink(file.aside.c_str());
  // A record left here is finished again by the next recovery: nothing of the set is missing.
  if (Step(FileSetStep::Record, [&] { return ::unlink(record.c_str()) == 0; })) lock.Sync();
}

// Puts the old set back: each old file moved aside returns (a plain file only), a file the set
// made new is removed, and only then the temporaries, so a kill on the way leaves this to do
// again.
void PutBack(const FolderLock& lock, const std::string& record, const std::vector<Renamed>& files) {
  for (const Renamed& file : files) {
    if (!file.aside.empty()) {
      struct stat info;
      if (::lstat(file.aside.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) core::Fail(core::kPathFileAccessError);
        Rename(FileSetStep::Restore, file.aside, file.target);
      }
    } else if (!Exists(file.temporary) && Owned(file.target)) {
      ::unlink(file.target.c_str());
    }
  }
  lock.Sync();
  for (const Renamed& file : files)
    if (Owned(file.temporary)) ::unlink(file.temporary.c_str());
  ::unlink(record.c_str());
  lock.Sync();
}

// The previous version's record is finished: its old files were never kept. Only plain files
// of ours are renamed into place.
void RollForward(const FolderLock& lock, const std::string& record,
                 const std::vector<Renamed>& files) {
  for (const Renamed& file : files) {
    struct stat info;
    if (::lstat(file.temporary.c_str(), &info) != 0) {
      if (errno == ENOENT) continue;
      FailFileError(errno, FileStep::Replace);
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
      core::Fail(core::kPathFileAccessError);
    CheckReplaceable(file.target);
    Rename(FileSetStep::Rename, file.temporary, file.target);
  }
  lock.Sync();
  ::unlink(record.c_str());
  lock.Sync();
}

// Settles a record of ours for the set whose first file is `first`: a set all in place is
// finished, any other put back (or, from the previous version, rolled forward); a damaged one
// never began to move a file and goes. Fails when that cannot be done, leaving it for the next
// try. Another user's record is left alone.
void SettleRecord(const FolderLock& lock, const std::string& record, const std::string& first) {
  const std::optional<std::string> bytes = ReadRecord(record);
  if (!bytes) return;
  const std::optional<Record> parsed = ParseRecord(*bytes, first);
  if (!parsed) {
    ::unlink(record.c_str());
    lock.Sync();
  } else if (parsed->previous) {
    RollForward(lock, record, parsed->files);
  } else if (std::none_of(parsed->files.begin(), parsed->files.end(),
                          [](const Renamed& file) { return Exists(file.temporary); })) {
    Finish(lock, record, parsed->files);
  } else {
    PutBack(lock, record, parsed->files);
  }
}

// Our temporaries for these targets that no record speaks for.
void RemoveTemporaries(const FolderLock& lock, const std::vector<std::string>& entries,
                       const std::set<std::string>& targets, const std::set<std::string>& pending) {
  bool removed = false;
  for (const std::string& entry : entries) {
    const std::optional<std::string> target = TemporaryTarget(entry);
    if (target && (targets.empty() || targets.contains(*target)) && !pending.contains(entry) &&
        Owned(entry))
      removed |= ::unlink(entry.c_str()) == 0;
  }
  if (removed) lock.Sync();
}

// Settles the records of ours in the folder (of the set whose first file is `only`, or all),
// then removes our temporaries no record still speaks for. Fails with the first record that
// cannot be settled, once the others are; only for one set.
void Recover(const FolderLock& lock, const std::optional<std::string>& only) {
  const std::vector<std::string> entries = DirectoryEntries();
  std::set<std::string> targets, pending;
  std::optional<core::Failure> failed;
  for (const std::string& entry : entries) {
    const std::optional<std::string> first = RecordFirst(entry);
    if (!first || (only && *first != *only)) continue;
    try {
      SettleRecord(lock, entry, *first);
    } catch (const core::Failure& failure) {
      if (!failed) failed = failure;
      if (const std::optional<std::string> bytes = ReadRecord(entry))
        if (const std::optional<Record> record = ParseRecord(*bytes, *first))
          for (const Renamed& file : record->files) pending.insert({file.temporary, file.aside});
    }
  }
  if (only) {
    targets = SetNames(*only);
    targets.insert(*only + std::string(kRecordEnd));  // the previous version's record's own
  }
  RemoveTemporaries(lock, entries, targets, pending);
  if (failed && only) throw *failed;
}

}  // namespace

void SaveFileSet(std::span<const FileToSave> files) {
  for (const FileToSave& file : files) CheckFileName(file.name);
  if (files.empty()) return;
  const std::string& first = files.front().name;
  const std::set<std::string> allowed = SetNames(first);
  for (const FileToSave& file : files)
    if (!allowed.contains(file.name)) core::Fail(core::kIllegalFunctionCall);

  const FolderLock lock;
  if (lock.TimedOut()) FailFileError(EWOULDBLOCK, FileStep::Replace);
  Recover(lock, first);

  Temporaries temporaries;
  std::vector<Renamed> renamed;
  for (const FileToSave& file : files)
    renamed.push_back({WriteTemporary(temporaries, file.name, file.bytes), file.name, ""});

  // Everything a rename could refuse is checked before the record commits the set.
  struct stat folder;
  if (::stat(".", &folder) != 0) FailFileError(errno, FileStep::Replace);
  for (Renamed& file : renamed) {
    CheckReplaceable(file.target);
    CheckStickyRule(folder, file.target);
    // A link in the way is replaced, as ever, and not kept: only plain files are put back.
    struct stat info;
    if (::lstat(file.target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
      file.aside = FreeNameAside(file.target);
  }
  const std::string record = PlaceRecord(lock, first, renamed);
  // From here on the record speaks for the temporaries.
  temporaries.names.clear();

  try {
    try {
      MoveIn(renamed);
    } catch (const core::Failure&) {
      MoveIn(renamed);  // one more go, for a step that failed once
    }
    if (Keeper())
      if (const int error = Keeper()(files)) FailFileError(error, FileStep::Write);
  } catch (const core::Failure&) {
    // The save fails, so the old set comes back; where even that fails, the next start or
    // LOAD of the name puts it back, and the record keeps LOAD from reading a mix till then.
    try {
      PutBack(lock, record, renamed);
    } catch (const core::Failure&) {
    }
    throw;
  }
  Finish(lock, record, renamed);
}

void RecoverFileSet(std::span<const std::string> names) {
  for (const std::string& name : names) CheckFileName(name);
  if (names.empty()) return;
  const FolderLock lock;
  // Another program of ours is at it: what it does is its own to finish.
  if (lock.TimedOut()) return;
  Recover(lock, names.front());
}

void RecoverFileSets() {
  const FolderLock lock;
  if (!lock.TimedOut()) Recover(lock, std::nullopt);
}

void SetFileSetFault(std::function<int(FileSetStep)> fault) { Fault() = std::move(fault); }

void SetFileSetKeeper(std::function<int(std::span<const FileToSave>)> keeper) {
  Keeper() = std::move(keeper);
}

}  // namespace pictures
