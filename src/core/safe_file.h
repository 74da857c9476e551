#pragma once
// A file written safely: to a temporary created new beside its target (never through a link
// planted under a name), flushed to disk, and only then renamed over the target, so the target
// is always either the old file or the whole new one. Errors are errno values, for each caller
// to say in its own terms.
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace core {

// What stands at a name in a folder (a descriptor, or AT_FDCWD), the name never followed.
enum class Standing { Free, PlainFile, Link, Other, Unknown };
// `mode` is a plain file's permissions; `error` the errno when Unknown.
Standing StandingAt(int folder, const std::string& name, mode_t& mode, int& error);

class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();  // closes it, and removes it unless it was put in place or kept
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Creates `prefix` + 16 hex digits + `suffix`, a name nothing has, in `folder` (a descriptor
  // that stays open, or AT_FDCWD) for the file `target` there. It is made with `mode` (less the
  // umask), or, when `keepMode` and a plain file stands at `target`, with that file's mode,
  // given before any byte is written. 0, or the errno (EEXIST when no name was free).
  int Create(int folder, const std::string& target, const std::string& prefix,
             const std::string& suffix, mode_t mode, bool keepMode);
  int Descriptor() const { return fd_; }
  const std::string& Name() const { return name_; }

  // 0, or the errno of the write that failed.
  int Write(const void* data, size_t size);
  // Flushes it to disk (when `sync`) and closes it: 0, or the errno.
  int Finish(bool sync = true);
  // Renames it over its target, looked at again just before: only nothing, a plain file or
  // (when `linkMayGo`) a link, which is replaced and never followed, gives way. 0, or the
  // errno (EEXIST when something else stands there).
  int PutInPlace(bool linkMayGo);
  // From here on the file stays where it is, for the caller to rename.
  void Keep() { name_.clear(); }

 private:
  int folder_ = -1;
  int fd_ = -1;
  std::string name_;  // while it is the caller's to remove
  std::string target_;
};

}  // namespace core
