#include "exchange/picture_exchange.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/text.h"
#include "display/display.h"
#include "machine/pc/frame_image.h"
#include "shell/shell.h"

namespace exchange {

namespace {

constexpr int kPaletteSize = static_cast<int>(machine::kPaletteArgb.size());
constexpr int kWhite = 15;
// A photo of a few tens of megapixels still fits; a PNG that claims more is refused before
// its pixels are held in memory.
constexpr uint64_t kLargestImport = uint64_t{1} << 25;

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// By distance in RGB; on a tie the lower colour number.
int NearestColour(int r, int g, int b) {
  int best = 0;
  long bestDistance = LONG_MAX;
  for (int c = 0; c < kPaletteSize; ++c) {
    const uint32_t argb = machine::kPaletteArgb[c];
    const long dr = r - Channel(argb, 16), dg = g - Channel(argb, 8), db = b - Channel(argb, 0);
    const long distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = c;
      bestDistance = distance;
    }
  }
  return best;
}

// The source pixels that stand for target pixel t when `source` pixels are laid over `target`
// ones: those whose centres fall inside it, or when none does (enlarging), the one under its
// centre. Every source pixel belongs to at most one target pixel.
struct Span {
  int64_t first = 0;
  int64_t end = 0;
};
Span SourceSpan(int64_t t, int64_t target, int64_t source) {
  // The first source pixel whose centre is at or right of target pixel t's left edge.
  const auto firstCentreFrom = [&](int64_t edge) {
    const int64_t numerator = 2 * edge * source - target, denominator = 2 * target;
    return numerator <= 0 ? int64_t{0} : (numerator + denominator - 1) / denominator;
  };
  Span span{firstCentreFrom(t), firstCentreFrom(t + 1)};
  if (span.end <= span.first) {
    span.first = PixelUnderCentre(t, target, source);
    span.end = span.first + 1;
  }
  return span;
}

// Where a PNG lands on the page. The page fills a 4:3 screen, so its pixels are 1.2 times
// taller than wide; the PNG's pixels are taken as square, except that a PNG of the page's own
// size is the page itself.
struct Placement {
  int left = 0;
  int top = 0;
  int width = display::kWidth;
  int height = display::kHeight;
};
Placement PlaceOnScreen(int64_t width, int64_t height) {
  Placement p;
  if (width == display::kWidth && height == display::kHeight) return p;
  if (3 * width >= 4 * height) {
    // At least as wide as 4:3: the full width, and rows for its shape.
    p.height = static_cast<int>((1600 * height + 3 * width) / (6 * width));
  } else {
    // Narrower: the full height, and columns for its shape.
    p.width = static_cast<int>((480 * width + height) / (2 * height));
  }
  p.width = std::max(p.width, 1);
  p.height = std::max(p.height, 1);
  p.left = (display::kWidth - p.width) / 2;
  p.top = (display::kHeight - p.height) / 2;
  return p;
}

std::vector<Span> Spans(int target, int64_t source) {
  std::vector<Span> spans(target);
  for (int t = 0; t < target; ++t) spans[t] = SourceSpan(t, target, source);
  return spans;
}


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
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    if (bytes.size() + static_cast<size_t>(n) > kLargestInput) {
      why = "too large to import (more than " + std::to_string(kLargestInput >> 20) + " MiB)";
      return false;
    }
    bytes.insert(bytes.end(), block, block + n);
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

std::optional<std::string> PictureNameFrom(std::string_view argument) {
  const std::string name = core::UpperCase(argument);
  if (name.empty() || name.size() > shell::kLongestPictureName) return std::nullopt;
  for (const char c : name)
    if (c < '?' || c > 'Z') return std::nullopt;
  return name;
}

bool PathExists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

PngOptions ExportPngOptions(int scale) {
  PngOptions options;
  options.colours = PngColours::Palette;
  if (scale > 0) {
    options.pngWidth = display::kWidth * scale;
    options.pngHeight = display::kWidth * 3 / 4 * scale;
  }
  return options;
}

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

  const int64_t width = image.width, height = image.height;
  const Placement place = PlaceOnScreen(width, height);
  const std::vector<Span> columns = Spans(place.width, width), rows = Spans(place.height, height);
  display::Page& page = display::State().pages[0];
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) {
      const int px = x - place.left, py = y - place.top;
      int colour = kWhite;
      if (px >= 0 && px < place.width && py >= 0 && py < place.height) {
        const Span& across = columns[px];
        const Span& down = rows[py];
        uint64_t sum[3] = {};
        for (int64_t sy = down.first; sy < down.end; ++sy) {
          const uint8_t* pixel = &rgb[static_cast<size_t>((sy * width + across.first) * 3)];
          for (int64_t sx = across.first; sx < across.end; ++sx, pixel += 3)
            for (int i = 0; i < 3; ++i) sum[i] += pixel[i];
        }
        const uint64_t count =
            static_cast<uint64_t>((down.end - down.first) * (across.end - across.first));
        const auto mean = [&](int i) { return static_cast<int>((sum[i] + count / 2) / count); };
        colour = NearestColour(mean(0), mean(1), mean(2));
      }
      display::PutPixel(page, x, y, colour);
    }
  return true;
}

}  // namespace exchange
