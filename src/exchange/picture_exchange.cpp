/*
 * Checks picture names and taken paths for the exchange programs.
 */
#include "exchange/picture_exchange.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/text.h"
#include "pictures/picture_of_file.h"

namespace exchange {

std::optional<std::string> PictureNameFrom(std::string_view argument) {
  std::string name = core::UpperCase(argument);
  if (!pictures::IsPictureName(name)) return std::nullopt;
  return name;
}

bool PathExists(const std::string& path) {
  struct stat info;
  // Any failure but ENOENT counts as existing, so a path that cannot be examined is not taken for
  // free.
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

}  // namespace exchange
