#include "exchange/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace exchange {

namespace {

using core::Standing;

// Only nothing or a plain file may be replaced; a link is never followed nor replaced.
bool NotPlain(Standing standing) {
  return standing == Standing::Link || standing == Standing::Other;
}

constexpr const char* kNotPlain = "not a plain file, so it is left as it is";

}  // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  temporary_.reset();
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
  const Standing standing = core::StandingAt(folder_, name_, mode, number);
  if (NotPlain(standing)) return Fail(kNotPlain, error);
  if (standing == Standing::Unknown) return Fail(number, error);

  temporary_.emplace();
  if (const int why = temporary_->Create(folder_, name_, "." + name_ + ".", ".part", 0666, true))
    return why == EEXIST ? Fail("no free name for a temporary file beside it", error)
                         : Fail(why, error);
  // The stream writes through a second descriptor; the temporary's own is flushed and closed
  // last, where a lost write shows.
  const int fd = ::dup(temporary_->Descriptor());
  stream_ = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (!stream_) {
    const int why = errno;
    if (fd >= 0) ::close(fd);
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
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (closed != 0) return Fail(errno, error);
  if (const int why = temporary_->Finish(sync_)) return Fail(why, error);
  // Looked at again just before: a link or a device put there meanwhile is not replaced.
  if (const int why = temporary_->PutInPlace(false))
    return why == EEXIST ? Fail(kNotPlain, error) : Fail(why, error);
  // The rename reaches the disk with the folder; some file systems cannot sync one, and the
  // file is in place by now either way.
  if (sync_) ::fsync(folder_);
  Discard();
  return true;
}

bool MayReplace(const std::string& path, std::string& error) {
  mode_t mode = 0;
  int number = 0;
  const Standing standing = core::StandingAt(AT_FDCWD, path, mode, number);
  if (NotPlain(standing)) error = path + ": " + kNotPlain;
  if (standing == Standing::Unknown) error = path + ": " + std::strerror(number);
  return standing == Standing::Free || standing == Standing::PlainFile;
}

}  // namespace exchange
