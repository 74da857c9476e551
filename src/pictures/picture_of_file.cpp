/*
 * Takes a path apart from its end, by its text alone: whether the file exists is not looked at.
 */
#include "pictures/picture_of_file.h"

#include "pictures/pictures.h"

namespace pictures {

bool IsPictureName(std::string_view name) {
  if (name.empty() || name.size() > static_cast<size_t>(kLongestPictureName)) return false;
  // "?", "@" and "A"-"Z" are adjacent in ASCII, so one range covers them.
  for (const char c : name)
    if (c < '?' || c > 'Z') return false;
  return true;
}

std::optional<PictureAt> PictureOfPlaneFile(std::string_view path, std::string_view extension) {
  const size_t slash = path.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // NAME, one digit, the extension.
  if (file.size() < extension.size() + 2 || !file.ends_with(extension)) return std::nullopt;
  // CAT2.GRA has 8 characters: 8 - 4 - 1 = 3 is the digit's index and the name's length.
  const char digit = file[file.size() - extension.size() - 1];
  const std::string_view name = file.substr(0, file.size() - extension.size() - 1);
  if (digit < '0' || digit > '3' || !IsPictureName(name)) return std::nullopt;
  PictureAt picture{".", std::string(name)};
  // Before a leading slash the path is empty, so the root is named outright.
  if (slash == 0)
    picture.folder = "/";
  else if (slash != std::string_view::npos)
    picture.folder = std::string(path.substr(0, slash));
  return picture;
}

}  // namespace pictures
