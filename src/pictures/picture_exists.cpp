#include <sys/stat.h>

#include "display/display.h"
#include "pictures/pictures.h"

namespace pictures {

bool PictureExists(std::string_view base, std::string_view extension) {
  for (int k = 0; k < display::kPlaneCount; ++k) {
    struct stat info {};
    // Not followed: a link left dangling still takes the name.
    if (::lstat(PlaneFileName(base, k, extension).c_str(), &info) == 0) return true;
  }
  return false;
}

}  // namespace pictures
