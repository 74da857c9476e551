// One plane file: the header, writing a file, reading and checking it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

#include "core/failure.h"
#include "core/file_io.h"
#include "pictures/pictures.h"

namespace pictures {

namespace {

uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

void PutWord(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value & 0xFF);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

PlaneFileHeader DecodeHeader(const std::array<uint8_t, kHeaderBytes>& bytes) {
  return {bytes[0], Word(&bytes[1]), Word(&bytes[3]), Word(&bytes[5])};
}

// Closes a file that was only read; nothing can be lost by a failed close.
struct ReadFile {
  int fd;
  ~ReadFile() { ::close(fd); }
};

// Reads up to count bytes, fewer only at the end of the file.
size_t ReadUpTo(int fd, uint8_t* into, size_t count) {
  const ssize_t done = core::ReadUpTo(fd, into, count);
  if (done < 0) FailFileError(errno, FileStep::Read);
  return static_cast<size_t>(done);
}

}  // namespace

std::vector<uint8_t> PlaneFileBytes(std::span<const uint8_t> data) {
  if (data.size() > kLongestData) core::Fail(core::kIllegalFunctionCall);
  const PlaneFileHeader header{.length = static_cast<uint16_t>(data.size())};
  std::vector<uint8_t> bytes(kHeaderBytes + data.size());
  bytes[0] = header.id;
  PutWord(&bytes[1], header.segment);
  PutWord(&bytes[3], header.offset);
  PutWord(&bytes[5], header.length);
  std::copy(data.begin(), data.end(), bytes.begin() + kHeaderBytes);
  return bytes;
}

void SavePlaneFile(std::string_view name, std::span<const uint8_t> data) {
  const std::vector<uint8_t> bytes = PlaneFileBytes(data);
  const FileToSave file{std::string(name), bytes};
  SaveFileSet({&file, 1});
}

namespace {

std::vector<uint8_t> ReadPlaneFile(const std::string& path) {
  int fd;
  // Not blocking on open: a pipe of that name must not keep us waiting.
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) FailFileError(errno, FileStep::Open);
  const ReadFile file{fd};

  struct stat info;
  if (::fstat(fd, &info) != 0) FailFileError(errno, FileStep::Read);
  // A directory, a device or a pipe is no picture.
  if (!S_ISREG(info.st_mode)) core::Fail(core::kPathFileAccessError);

  std::array<uint8_t, kHeaderBytes> headerBytes;
  if (ReadUpTo(fd, headerBytes.data(), kHeaderBytes) < kHeaderBytes) core::Fail(core::kBadFileMode);
  const PlaneFileHeader header = DecodeHeader(headerBytes);
  // Segment and offset say where the bytes came from; they are not where they go. A length
  // past a plane would run on into the next pages, so such a file is refused.
  if (header.id != kPlaneFileId || header.length > kLongestData) core::Fail(core::kBadFileMode);

  std::vector<uint8_t> data(header.length);
  if (ReadUpTo(fd, data.data(), data.size()) < data.size()) core::Fail(core::kBadFileMode);
  return data;
}

}  // namespace

std::vector<uint8_t> LoadPlaneFile(std::string_view name) {
  const std::string path(name);
  // The failure names its file: a missing intro picture is reported by it.
  try {
    CheckFileName(name);
    return ReadPlaneFile(path);
  } catch (const core::Failure& failure) {
    throw core::Failure(failure.code(), path);
  }
}

}  // namespace pictures
