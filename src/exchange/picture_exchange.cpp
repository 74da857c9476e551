#include "exchange/picture_exchange.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/text.h"
#include "shell/shell.h"

namespace exchange {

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

}  // namespace exchange
