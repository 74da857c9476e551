/*
 * Draws the picture on page 0 at two sizes and stores each drawing once per plane file, under the
 * MD5 of that file's URI. WritePictureThumbnails opens the cache folders one inside the other as
 * descriptors, notes the URI and modification time of the saved plane files, then encodes the PNGs
 * and puts them in place relative to the open folder. The plane files must already lie in the
 * current folder and page 0 must still hold the same picture, since the pixels come from the page
 * and not from the files.
 */
#include "exchange/png/cached_thumbnails.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/md5.h"
#include "core/safe_file.h"
#include "display/display.h"
#include "exchange/page_image.h"
#include "exchange/png/page_png.h"
#include "exchange/png/thumbnail.h"
#include "pictures/pictures.h"

namespace exchange {

std::optional<std::string> ThumbnailFolder(const char* xdgCacheHome, const char* home) {
  if (xdgCacheHome != nullptr && xdgCacheHome[0] == '/')
    return std::string(xdgCacheHome) + "/thumbnails";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/thumbnails";
  return std::nullopt;
}

std::string FileUri(std::string_view absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr std::string_view kKept = "-._~/!$&'()*+,=:@";
  std::string uri = "file://";
  for (const char c : absolutePath) {
    // A plain char may be signed: 0xC3 would then be negative and index before kHex once shifted.
    // As an unsigned byte it gives %C3, and a space (32) gives %20.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || kKept.find(c) != std::string_view::npos) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

namespace {

// Owns one descriptor and closes it when the scope ends, on early returns too. Copying is
// forbidden, as two owners would close the same number twice; a negative number means nothing was
// opened.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// A folder of the cache, made private if it is new; a link standing in its place is refused.
int OpenCacheFolder(int parent, const char* name) {
  // A name that already exists is no failure here; openat then decides whether a real folder
  // stands there.
  if (mkdirat(parent, name, 0700) != 0 && errno != EEXIST) return -1;
  return openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

struct Tag {
  std::string uri;
  std::string mtime;
};

bool Put(int folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  core::TemporaryFile file;
  return file.Create(folder, name, "." + name.substr(0, 8) + "-", ".png", 0600, false) == 0 &&
         file.Write(bytes.data(), bytes.size()) == 0 && file.Finish() == 0 &&
         file.PutInPlace(true) == 0;
}

}  // namespace

bool WritePictureThumbnails(std::string_view name) {
  try {
    const auto root = ThumbnailFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    std::error_code unknown;
    const std::string here = std::filesystem::current_path(unknown).string();
    if (!root || unknown || here.empty() || here.front() != '/') return false;
    // The cache home may be a link the user chose; from "thumbnails" down, no link is followed.
    const std::filesystem::path thumbnails(*root);
    std::filesystem::create_directories(thumbnails.parent_path(), unknown);
    const Descriptor home(
        open(thumbnails.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (home.Get() < 0) return false;
    const Descriptor cache(OpenCacheFolder(home.Get(), thumbnails.filename().c_str()));
    if (cache.Get() < 0) return false;

    Tag tags[display::kPlaneCount];
    for (int k = 0; k < display::kPlaneCount; ++k) {
      const std::string file = pictures::PlaneFileName(name, k, pictures::kPictureExtension);
      struct stat saved {};
      // One missing plane ends the work before a single preview is written.
      if (lstat(file.c_str(), &saved) != 0 || !S_ISREG(saved.st_mode)) return false;
      // In the root folder a plain join would give //NAME0.GRA, another URI and so another MD5
      // name.
      tags[k] = {FileUri(here == "/" ? "/" + file : here + "/" + file),
                 std::to_string(static_cast<long long>(saved.st_mtime))};
    }
    const Frame frame = PageFrame(0);
    bool all = true;
    for (const auto& [size, folderName] :
         {std::pair{kNormalThumbnail, "normal"}, std::pair{kLargeThumbnail, "large"}}) {
      const Descriptor folder(OpenCacheFolder(cache.Get(), folderName));
      ImagePixels image;
      if (folder.Get() < 0 || !ImageOf(frame, ThumbnailPngOptions(size), image)) {
        all = false;
        continue;
      }
      for (const Tag& tag : tags) {
        std::vector<uint8_t> png;
        const PngText texts[] = {
            {"Thumb::URI", tag.uri}, {"Thumb::MTime", tag.mtime}, {"Software", "Quortel Paint"}};
        // `all` stands last so that one failure does not keep the remaining files from being
        // tried.
        all = PalettePngBytes(image, texts, png) &&
              Put(folder.Get(), core::Md5Hex(tag.uri) + ".png", png) && all;
      }
    }
    return all;
  } catch (...) {
    // A preview is never worth a failed save, whatever went wrong.
    return false;
  }
}

}  // namespace exchange
