/*
 * Runs a callback with the process's current folder switched, keeping the old one open as a
 * descriptor so that the way back needs no path.
 */
#include "exchange/in_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace exchange {

bool InFolder(const std::string& folder, const std::function<void()>& step, std::string& why) {
  if (folder.empty() || folder == ".") {
    step();
    return true;
  }
  const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home < 0) {
    why = std::strerror(errno);
    return false;
  }
  if (::chdir(folder.c_str()) != 0) {
    why = std::strerror(errno);
    ::close(home);
    return false;
  }
  step();
  const bool back = ::fchdir(home) == 0;
  ::close(home);
  // The step has already run here, so false does not mean nothing was done.
  if (!back) {
    why = "cannot enter the current folder again";
    return false;
  }
  return true;
}

}  // namespace exchange
