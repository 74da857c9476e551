// Files replaced as one set: each is written to a temporary file beside it and synced, and
// only when all are on disk are they renamed over the old ones. Until then a failure removes
// the temporaries and leaves the old files as they were.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/failure.h"
#include "pictures/pictures.h"

namespace pictures {

namespace {

// What a failed set leaves behind: nothing. The temporaries still listed are removed, the
// file being written is closed.
struct Temporaries {
  std::vector<std::string> names;
  int fd = -1;
  ~Temporaries() {
    if (fd >= 0) ::close(fd);
    for (const std::string& name : names)
      if (!name.empty()) ::unlink(name.c_str());
  }
};

// A leading "." keeps a temporary apart from every picture name; the suffix and O_EXCL keep
// it apart from anything already in the directory.
int CreateTemporary(const std::string& target, std::string& name) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const unsigned long long seed = static_cast<unsigned long long>(now.tv_sec) * 1000000007ull ^
                                  static_cast<unsigned long long>(now.tv_nsec) << 20 ^
                                  static_cast<unsigned long long>(::getpid());
  for (unsigned long long attempt = 0; attempt < 64; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx", (seed + attempt * 0x9E3779B97F4A7C15ull));
    name = "." + target + suffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST && errno != EINTR) FailFileError(errno, FileStep::Create);
  }
  core::Fail(core::kPathFileAccessError);
}

void WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailFileError(errno, FileStep::Write);
    if (n == 0) core::Fail(core::kDiskFull);
    done += static_cast<size_t>(n);
  }
}

// A rename would replace what writing the file in place could not: a read-only file (its
// directory may still allow the rename) or a directory.
void CheckReplaceable(const std::string& target) {
  struct stat info;
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return;
    FailFileError(errno, FileStep::Replace);
  }
  if (S_ISDIR(info.st_mode)) core::Fail(core::kPathFileAccessError);
  if (!S_ISLNK(info.st_mode) && ::access(target.c_str(), W_OK) != 0)
    FailFileError(errno, FileStep::Replace);
}

}  // namespace

void SaveFileSet(std::span<const FileToSave> files) {
  for (const FileToSave& file : files) CheckFileName(file.name);

  Temporaries temporaries;
  for (const FileToSave& file : files) {
    std::string name;
    temporaries.fd = CreateTemporary(file.name, name);
    temporaries.names.push_back(name);
    WriteAll(temporaries.fd, file.bytes);
    if (::fsync(temporaries.fd) != 0) FailFileError(errno, FileStep::Write);
    const int fd = temporaries.fd;
    temporaries.fd = -1;
    // Some file systems only report a lost write when the file is closed.
    if (::close(fd) != 0 && errno != EINTR) FailFileError(errno, FileStep::Write);
  }

  // Everything a rename could refuse was checked just now, so in practice the renames go
  // through together; one that still fails (an I/O error) stops there with its code.
  for (const FileToSave& file : files) CheckReplaceable(file.name);
  for (size_t i = 0; i < files.size(); ++i) {
    if (::rename(temporaries.names[i].c_str(), files[i].name.c_str()) != 0)
      FailFileError(errno, FileStep::Replace);
    temporaries.names[i].clear();
  }
  temporaries.names.clear();

  // The renames reach the disk with the directory. The set is in place by now, so a directory
  // that cannot be synced (some file systems refuse) does not make the save a failure.
  const int directory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}

}  // namespace pictures
