#include "exchange/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace exchange {

namespace {

// What stands at `name` may be replaced: nothing, or a plain file. `mode` is the old file's,
// or none.
enum class Standing { Free, PlainFile, Other, Unknown };
Standing WhatStands(int folder, const std::string& name, mode_t& mode, int& number) {
  struct stat info;
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    number = errno;
    return errno == ENOENT ? Standing::Free : Standing::Unknown;
  }
  mode = info.st_mode & 07777;
  return S_ISREG(info.st_mode) ? Standing::PlainFile : Standing::Other;
}

constexpr const char* kNotPlain = "not a plain file, so it is left as it is";

}  // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
  temporary_.clear();
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

bool OutputFile::Fail(const std::string& why, std::string& error) {
  error = path_ + ": " + why;
  Discard();
  return false;
}

bool OutputFile::Fail(int number, std::string& error) { return Fail(std::strerror(number), error); }

bool OutputFile::Open(const std::string& path, std::string& error) {
  Discard();
  writeError_ = 0;
  path_ = path;
  const std::filesystem::path target(path);
  name_ = target.filename().string();
  if (name_.empty() || name_ == "." || name_ == "..") return Fail("not a file name", error);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return Fail(errno, error);

  mode_t mode = 0;
  int number = 0;
  const Standing standing = WhatStands(folder_, name_, mode, number);
  if (standing == Standing::Other) return Fail(kNotPlain, error);
  if (standing == Standing::Unknown) return Fail(number, error);

  // A hidden name of its own; O_EXCL refuses anything already there, a link included, so a
  // name taken is only a reason to draw another.
  std::random_device seed;
  std::mt19937_64 random((uint64_t{seed()} << 32) ^ seed() ^ static_cast<uint64_t>(::getpid()));
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.part", static_cast<unsigned long long>(random()));
    const std::string name = "." + name_ + suffix;
    fd = ::openat(folder_, name.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) temporary_ = name;
    else if (errno != EEXIST && errno != EINTR) return Fail(errno, error);
  }
  if (fd < 0) return Fail("no free name for a temporary file beside it", error);
  // Before any byte is in it, so a private picture is never readable by others on the way.
  if (standing == Standing::PlainFile && ::fchmod(fd, mode) != 0) {
    const int why = errno;
    ::close(fd);
    return Fail(why, error);
  }
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    const int why = errno;
    ::close(fd);
    return Fail(why, error);
  }
  return true;
}

bool OutputFile::Write(const void* data, size_t size) {
  if (!stream_) return false;
  errno = 0;
  if (std::fwrite(data, 1, size, stream_) == size) return true;
  if (writeError_ == 0) writeError_ = errno ? errno : EIO;
  return false;
}

bool OutputFile::WriteAtStart(const void* data, size_t size) {
  if (stream_ && std::fseek(stream_, 0, SEEK_SET) != 0 && writeError_ == 0) writeError_ = errno;
  return writeError_ == 0 && Write(data, size);
}

bool OutputFile::Commit(std::string& error) {
  if (!stream_) return Fail("not written", error);
  errno = 0;
  if (std::fflush(stream_) != 0 && writeError_ == 0) writeError_ = errno ? errno : EIO;
  if (writeError_ == 0 && std::ferror(stream_)) writeError_ = EIO;
  if (writeError_ != 0) return Fail(writeError_, error);
  if (sync_ && ::fsync(::fileno(stream_)) != 0) return Fail(errno, error);
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  // Some file systems report a lost write only on closing.
  if (closed != 0) return Fail(errno, error);

  // Looked at again just before: a link or a device put there meanwhile is not replaced.
  mode_t mode = 0;
  int number = 0;
  const Standing standing = WhatStands(folder_, name_, mode, number);
  if (standing == Standing::Other) return Fail(kNotPlain, error);
  if (standing == Standing::Unknown) return Fail(number, error);
  if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0)
    return Fail(errno, error);
  temporary_.clear();
  // The rename reaches the disk with the folder; some file systems cannot sync one, and the
  // file is in place by now either way.
  if (sync_) ::fsync(folder_);
  Discard();
  return true;
}

bool MayReplace(const std::string& path, std::string& error) {
  mode_t mode = 0;
  int number = 0;
  const Standing standing = WhatStands(AT_FDCWD, path, mode, number);
  if (standing == Standing::Other) error = path + ": " + kNotPlain;
  if (standing == Standing::Unknown) error = path + ": " + std::strerror(number);
  return standing == Standing::Free || standing == Standing::PlainFile;
}

}  // namespace exchange
