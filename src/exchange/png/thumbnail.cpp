#include "exchange/png/thumbnail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/failure.h"
#include "core/file_io.h"
#include "display/display.h"
#include "exchange/exchange_command_line.h"
#include "exchange/in_folder.h"
#include "pictures/picture_of_file.h"
#include "pictures/pictures.h"

namespace exchange {

PngOptions ThumbnailPngOptions(int size) {
  // Whole division rounds down: 1000 gives scale 3, a picture 960 wide.
  const int scale = std::min(size / 320, kLargestScale);
  if (scale >= 1) return ExportPngOptions(scale);
  PngOptions options = ExportPngOptions(1);
  options.pngWidth = size;
  // Size 100 gives 100x75; for size 1 the division gives 0, which is raised to 1.
  options.pngHeight = std::max(size * 3 / 4, 1);
  return options;
}

namespace {

// What a preview needs, for a file that is not, or not with, the rest of its picture (a file
// manager's sandbox may show the program the one file clicked, under a name of its own).
std::string FourFilesNeeded(const std::string& first, const std::string& last) {
  return "a picture is read from its four files " + first + " ... " + last + " in one folder";
}

// Xfce's tumbler makes the output itself, empty, and reads the preview back through its own
// descriptor, which a file renamed over it would leave empty. Such a file holds nothing to
// lose, so it is written in place: only a plain empty file of ours, never through a link.
// None when the output is no such file.
std::optional<bool> WriteIntoEmptyFile(const std::string& output, const PngOptions& options,
                                       std::string& error) {
  const int fd = open(output.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat standing {};
  if (fstat(fd, &standing) != 0 || !S_ISREG(standing.st_mode) || standing.st_size != 0 ||
      standing.st_uid != geteuid()) {
    close(fd);
    return std::nullopt;
  }
  ImagePixels image;
  std::vector<uint8_t> png;
  int failed = ImageOf(PageFrame(0), options, image) && PalettePngBytes(image, {}, png) ? 0 : EIO;
  if (failed == 0) failed = core::WriteAll(fd, png.data(), png.size());
  if (failed == 0 && fsync(fd) != 0) failed = errno;
  // A failure leaves the file empty again, as it was given; its own error is the one told.
  [[maybe_unused]] const int emptied = failed != 0 ? ftruncate(fd, 0) : 0;
  if (close(fd) != 0 && failed == 0) failed = errno;
  if (failed == 0) return true;
  error = output + ": " + std::strerror(failed);
  return false;
}

}  // namespace

bool WriteThumbnail(const std::string& input, int size, const std::string& output,
                    std::string& error) {
  // The intro pictures too: they lie in the child's folder beside the saved ones, and share
  // their type.
  std::string_view extension = pictures::kPictureExtension;
  auto picture = pictures::PictureOfPlaneFile(input, extension);
  if (!picture) {
    extension = pictures::kIntroExtension;
    picture = pictures::PictureOfPlaneFile(input, extension);
  }
  if (!picture) {
    error = input + ": not named as a picture's file: " +
            FourFilesNeeded("NAME0.GRA", "NAME3.GRA (or NAME0.ART ... NAME3.ART)");
    return false;
  }
  bool loaded = false;
  std::string why;
  const bool entered = InFolder(
      picture->folder,
      [&] {
        for (int k = 0; k < display::kPlaneCount; ++k) {
          const std::string file = pictures::PlaneFileName(picture->name, k, extension);
          std::error_code unknown;
          if (std::filesystem::symlink_status(file, unknown).type() ==
              std::filesystem::file_type::not_found) {
            error = input + ": " + file + " is not beside it: " +
                    FourFilesNeeded(pictures::PlaneFileName(picture->name, 0, extension),
                                    pictures::PlaneFileName(picture->name, display::kPlaneCount - 1,
                                                            extension));
            return;
          }
        }
        try {
          pictures::PreviewPlanePicture(picture->name, extension);
          loaded = true;
        } catch (const core::Failure& failure) {
          error = "cannot read the picture " + picture->name + ": " + failure.Described();
        }
      },
      why);
  if (!entered) {
    error = picture->folder + ": " + why;
    return false;
  }
  if (!loaded) return false;

  if (const auto written = WriteIntoEmptyFile(output, ThumbnailPngOptions(size), error))
    return *written;
  // The one PNG writer puts it in place whole, or leaves what was there.
  return WritePng(output, PageFrame(0), ThumbnailPngOptions(size), error);
}

}  // namespace exchange
