/*
 * Moves the process into the pictures folder, the configured one before the launcher's default.
 * The order is fixed: the picture's relative path is resolved while the starting folder is still
 * current, then the folder is made, then entered.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "arguments/command_line.h"
#include "settings/options.h"

namespace settings {

bool EnterPicturesFolder(Request& request, std::string& why) {
  const std::optional<std::string>& folder =
      request.settings.saveDir ? request.settings.saveDir : request.defaultSaveDir;
  if (!folder) return true;
  // The picture was named from where the program was started.
  if (request.picture && !request.picture->empty() && !request.picture->starts_with("/")) {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (!error) request.picture = (here / *request.picture).string();
  }
  std::error_code error;
  // An existing folder is no error here, though the call returns false for it, so the error code
  // is tested instead.
  std::filesystem::create_directories(*folder, error);
  if (error) {
    why = arguments::Printable(*folder) + ": " + error.message();
    return false;
  }
  if (::chdir(folder->c_str()) != 0) {
    why = arguments::Printable(*folder) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace settings
