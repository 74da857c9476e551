/*
 * Makes a preview in two stages: the picture's planes are loaded with its folder as the current
 * one, then page 0 is written as a PNG after the return. That order matters, since a relative
 * output path is meant from the caller's folder. The current folder belongs to the whole process,
 * so other threads see the change while a load runs.
 */
#include "exchange/thumbnail.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "core/failure.h"
#include "exchange/exchange_command_line.h"
#include "exchange/picture_exchange.h"
#include "pictures/picture_of_file.h"
#include "pictures/pictures.h"

namespace exchange {

namespace {

// Puts the detail, when there is one, before the message, as "detail: message".
std::string FailureText(const core::Failure& failure) {
  return failure.detail().empty() ? failure.what() : failure.detail() + ": " + failure.what();
}

// Runs `step` with `folder` the current one ("" or "." stays), then enters the current folder
// again. The picture routines take plain names in the current folder only.
bool InFolder(const std::string& folder, const std::function<bool()>& step, std::string& error) {
  if (folder.empty() || folder == ".") return step();
  // An open descriptor leads back even if the starting folder is renamed meanwhile, which a saved
  // path would not.
  const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home < 0) {
    error = std::string("cannot open the current folder: ") + std::strerror(errno);
    return false;
  }
  bool done = false;
  if (::chdir(folder.c_str()) != 0)
    error = folder + ": " + std::strerror(errno);
  else
    done = step();
  // Runs after a failed chdir too, where it changes nothing, so one path serves both cases.
  const bool back = ::fchdir(home) == 0;
  ::close(home);
  // Counts as failure even when the step succeeded, and replaces its error: later relative paths
  // would start from the wrong folder.
  if (!back) {
    error = "cannot enter the current folder again";
    return false;
  }
  return done;
}

}  // namespace

PngOptions ThumbnailPngOptions(int size) {
  // Sizes from 320 up take a whole scale, capped at kLargestScale: 700 gives 2, so 640 wide.
  const int scale = std::min(size / 320, kLargestScale);
  if (scale >= 1) return ExportPngOptions(scale);
  PngOptions options = ExportPngOptions(1);
  options.pngWidth = size;
  options.pngHeight = std::max(size * 3 / 4, 1);
  return options;
}

bool WriteThumbnail(const std::string& input, int size, const std::string& output,
                    std::string& error) {
  const auto picture = pictures::PictureOfPlaneFile(input);
  if (!picture) {
    error = input + ": not a picture's plane file (NAME0.GRA ... NAME3.GRA)";
    return false;
  }
  const bool loaded = InFolder(
      picture->folder,
      [&] {
        // The failure becomes a false return here, so InFolder still gets to its way back.
        try {
          pictures::LoadPlanePicture(picture->name, pictures::kPictureExtension);
          return true;
        } catch (const core::Failure& failure) {
          error = "cannot read the picture " + picture->name + ": " + FailureText(failure);
          return false;
        }
      },
      error);
  // `error` is already set, by the step or by InFolder, as both write to the same string.
  if (!loaded) return false;

  // The one PNG writer puts it in place whole, or leaves what was there.
  return WritePng(output, PageFrame(0), ThumbnailPngOptions(size), error);
}

}  // namespace exchange
