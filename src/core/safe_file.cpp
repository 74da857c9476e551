#include "core/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/file_io.h"

namespace core {

Standing StandingAt(int folder, const std::string& name, mode_t& mode, int& error) {
  struct stat info;
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    error = errno;
    return errno == ENOENT ? Standing::Free : Standing::Unknown;
  }
  mode = info.st_mode & 07777;
  if (S_ISREG(info.st_mode)) return Standing::PlainFile;
  return S_ISLNK(info.st_mode) ? Standing::Link : Standing::Other;
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
}

int TemporaryFile::Create(int folder, const std::string& target, const std::string& prefix,
                          const std::string& suffix, mode_t mode, bool keepMode) {
  folder_ = folder;
  target_ = target;
  mode_t old = 0;
  int unused = 0;
  const bool replacing = keepMode && StandingAt(folder, target, old, unused) == Standing::PlainFile;
  // Drawn from the clock and the process; O_EXCL refuses anything already there, a link
  // included, so a name taken is only a reason to draw another.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  static unsigned long long serial = 0;
  const unsigned long long seed = static_cast<unsigned long long>(now.tv_sec) * 1000000007ull ^
                                  static_cast<unsigned long long>(now.tv_nsec) << 20 ^
                                  static_cast<unsigned long long>(::getpid()) ^ (++serial << 40);
  for (unsigned long long attempt = 0; attempt < 100; ++attempt) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", seed + attempt * 0x9E3779B97F4A7C15ull);
    const std::string name = prefix + digits + suffix;
    const int fd = ::openat(folder, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) {
      if (errno != EEXIST && errno != EINTR) return errno;
      continue;
    }
    fd_ = fd;
    name_ = name;
    // Before any byte is in it, so a private file is never readable by others on the way.
    if (replacing && ::fchmod(fd_, old) != 0) return errno;
    return 0;
  }
  return EEXIST;
}

int TemporaryFile::Write(const void* data, size_t size) {
  return fd_ < 0 ? EBADF : WriteAll(fd_, data, size);
}

int TemporaryFile::Finish(bool sync) {
  if (fd_ < 0) return EBADF;
  if (sync && ::fsync(fd_) != 0) return errno;
  const int fd = fd_;
  fd_ = -1;
  // Some file systems report a lost write only on closing; an interrupted close has closed.
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

int TemporaryFile::PutInPlace(bool linkMayGo) {
  if (name_.empty()) return EBADF;
  mode_t mode = 0;
  int error = 0;
  const Standing standing = StandingAt(folder_, target_, mode, error);
  if (standing == Standing::Unknown) return error;
  if (standing == Standing::Other || (standing == Standing::Link && !linkMayGo)) return EEXIST;
  if (::renameat(folder_, name_.c_str(), folder_, target_.c_str()) != 0) return errno;
  name_.clear();
  return 0;
}

}  // namespace core
