#include "exchange/png/thumbnail.h"

#include <algorithm>

#include "core/failure.h"
#include "exchange/exchange_command_line.h"
#include "exchange/in_folder.h"
#include "pictures/picture_of_file.h"
#include "pictures/pictures.h"

namespace exchange {

PngOptions ThumbnailPngOptions(int size) {
  const int scale = std::min(size / 320, kLargestScale);
  if (scale >= 1) return ExportPngOptions(scale);
  PngOptions options = ExportPngOptions(1);
  options.pngWidth = size;
  options.pngHeight = std::max(size * 3 / 4, 1);
  return options;
}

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
    error = input + ": not a picture's plane file (NAME0.GRA ... NAME3.GRA, or NAME0.ART ...)";
    return false;
  }
  bool loaded = false;
  std::string why;
  const bool entered = InFolder(
      picture->folder,
      [&] {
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

  // The one PNG writer puts it in place whole, or leaves what was there.
  return WritePng(output, PageFrame(0), ThumbnailPngOptions(size), error);
}

}  // namespace exchange
