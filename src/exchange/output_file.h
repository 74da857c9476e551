#pragma once
// Every file the command-line programs write goes through here: written to a temporary file
// created new beside the target (never through a link planted under its name), flushed to
// disk, given the old file's mode, and only then renamed over the target. A failure at any
// step leaves what was there before as it was and nothing new behind. An existing target that
// is not a plain file (a link, a device, a FIFO, a folder) is never replaced.
#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "core/safe_file.h"

namespace exchange {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // an output never committed leaves nothing behind
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the file that is to stand at `path`. False with `error` set ("PATH: why") when it
  // cannot be, also when something other than a plain file is there.
  bool Open(const std::string& path, std::string& error);
  // Where the bytes go until Commit; null before a successful Open.
  std::FILE* Stream() const { return stream_; }
  // Bytes to the file; a write that fails also makes Commit fail, with its reason.
  bool Write(const void* data, size_t size);
  // The same over the first bytes written, as a header whose sizes came last.
  bool WriteAtStart(const void* data, size_t size);
  // Flushes and syncs what was written and puts it in place. False with `error` set when any
  // of it failed, the old file then left as it was.
  bool Commit(std::string& error);

  // Skips the sync to disk, for files of a fresh folder no one has yet (each frame of a run).
  void SkipSync() { sync_ = false; }

 private:
  bool Fail(const std::string& why, std::string& error);
  bool Fail(int number, std::string& error);
  void Discard();

  std::string path_;
  std::string name_;  // the target's name within its folder
  std::optional<core::TemporaryFile> temporary_;
  int folder_ = -1;
  std::FILE* stream_ = nullptr;
  bool sync_ = true;
  int writeError_ = 0;  // the first failed write's, or 0
};

// Whether a file written by other means may be put at `path`: nothing is there, or a plain
// file. False with `error` set ("PATH: why") when not.
bool MayReplace(const std::string& path, std::string& error);

}  // namespace exchange
