#include "exchange/png/png_import.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "core/file_io.h"
#include "display/display.h"
#include "exchange/picture_fit.h"

namespace exchange {

namespace {

// The whole input, read once so that a pipe works too. A FIFO is opened without waiting for a
// writer: with none it reads as empty. Anything else that is not a plain file is refused, as
// is more than a PNG of the largest picture taken can need.
constexpr size_t kLargestInput = size_t{128} << 20;
bool ReadInput(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    why = "not a plain file or a pipe";
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    why = std::strerror(errno);
    return false;
  }
  uint8_t block[65536];
  for (;;) {
    const ssize_t n = core::ReadUpTo(fd, block, sizeof block);
    if (n < 0) {
      why = std::strerror(errno);
      return false;
    }
    if (bytes.size() + static_cast<size_t>(n) > kLargestInput) {
      why = "too large to import (more than " + std::to_string(kLargestInput >> 20) + " MiB)";
      return false;
    }
    bytes.insert(bytes.end(), block, block + n);
    if (static_cast<size_t>(n) < sizeof block) return true;
  }
}

// libpng takes each chunk before the image data whole, as long as its header says it is,
// before it reads a byte of it: its limit on a chunk's size only warns when damage is taken
// lightly, as here. So those chunks must fit in what is left of the file and, but for the
// image data, in 8 MiB. What follows the image data is never read.
constexpr uint32_t kLargestChunk = uint32_t{8} << 20;
bool ChunksFit(const std::vector<uint8_t>& bytes, std::string& why) {
  constexpr size_t kChunkFrame = 12;  // length, type and check sum around the data
  for (size_t at = 8; bytes.size() - at >= kChunkFrame;) {
    const uint8_t* chunk = bytes.data() + at;
    const uint32_t length = uint32_t{chunk[0]} << 24 | chunk[1] << 16 | chunk[2] << 8 | chunk[3];
    if (std::memcmp(chunk + 4, "IDAT", 4) == 0) return true;
    if (length > bytes.size() - at - kChunkFrame) {
      why = "a chunk runs past the end of the file";
      return false;
    }
    if (length > kLargestChunk) {
      why = "a chunk larger than " + std::to_string(kLargestChunk >> 20) + " MiB";
      return false;
    }
    at += kChunkFrame + length;
  }
  return true;  // libpng tells what else is wrong
}

}  // namespace

bool ReadPngOntoPage(const std::string& path, std::string& error) {
  const auto fail = [&](const std::string& why) {
    error = path + ": " + why;
    return false;
  };
  std::vector<uint8_t> file;
  std::string why;
  if (!ReadInput(path, file, why)) return fail(why);
  // libpng says only "Read Error" for a file that is no PNG at all, so the signature is
  // looked at first.
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return fail("not a PNG file");
  if (!ChunksFit(file, why)) return fail("damaged PNG file (" + why + ")");

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const auto damaged = [&] {
    const std::string message = image.message;
    png_image_free(&image);
    return fail("damaged PNG file (" + message + ")");
  };
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return damaged();
  if (uint64_t{image.width} * image.height > kLargestImport) {
    png_image_free(&image);
    return fail("too large to import (" + std::to_string(image.width) + "x" +
                std::to_string(image.height) + ")");
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  const png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, rgb.data(), 0, nullptr)) return damaged();
  file = {};

  const PageColours colours = FitToPage({rgb.data(), image.width, image.height});
  display::PutPageColours(display::State().pages[0],
                          std::span<const uint8_t, display::kWidth * display::kHeight>(colours));
  return true;
}

}  // namespace exchange
