/*
 * Settles the folder the pictures go to and moves the program into it. WithLoginName runs while
 * the request is read: it puts the login name into the folder and notes the leading part which
 * that name made. EnterPicturesFolder later creates the folder, checks who owns that part and
 * makes it the working folder.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "arguments/command_line.h"
#include "settings/options.h"

namespace settings {

namespace {

constexpr std::string_view kLoginMark = "%u";

// Owned by the running user or by root.
bool OursOrRoot(const struct stat& info) { return info.st_uid == ::getuid() || info.st_uid == 0; }

}  // namespace

std::optional<std::string> WithLoginName(std::string& folder,
                                         const std::optional<std::string>& loginName,
                                         std::string& own) {
  own.clear();
  if (folder.find(kLoginMark) == std::string::npos) return std::nullopt;
  if (!loginName) return "there is no login name for this user";
  const std::string& name = *loginName;
  // The name becomes part of a path: it must stay one plain part of it.
  const bool plain = !name.empty() && name != "." && name.find("..") == std::string::npos &&
                     std::none_of(name.begin(), name.end(), [](unsigned char c) {
                       return c == '/' || c < 0x20 || c == 0x7F;
                     });
  if (!plain) return "the login name " + arguments::Quoted(name) + " cannot name a folder";
  std::string expanded;
  size_t ownEnd = 0;
  for (size_t at = 0; at < folder.size();) {
    // Walks the original text, so a "%u" within the name is not expanded again. Take
    // "/srv/%u-art/pics" and "kid": after the name, `expanded` has 8 characters and `at` is 7; the
    // slash is at 11, so ownEnd is 8 + 11 - 7 = 12, the length of "/srv/kid-art". A later mark
    // overwrites ownEnd.
    if (folder.compare(at, kLoginMark.size(), kLoginMark) == 0) {
      expanded += name;
      at += kLoginMark.size();
      const size_t slash = folder.find('/', at);
      ownEnd = expanded.size() + (slash == std::string::npos ? folder.size() : slash) - at;
    } else {
      expanded += folder[at++];
    }
  }
  folder = expanded;
  own = folder.substr(0, ownEnd);
  return std::nullopt;
}

bool EnterPicturesFolder(Request& request, std::string& why) {
  const std::optional<std::string>& folder =
      request.settings.saveDir ? request.settings.saveDir : request.defaultSaveDir;
  if (!folder) return true;
  // The picture was named from where the program was started.
  if (request.picture && !request.picture->empty() && !request.picture->starts_with("/")) {
    // Must come before the chdir below, which changes what a relative path means. If the current
    // folder cannot be told, the path stays relative.
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (!error) request.picture = (here / *request.picture).string();
  }
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (error) {
    why = arguments::Printable(*folder) + ": " + error.message();
    return false;
  }
  // In a class's shared folder another child could have made this child's folder (or a link
  // in its place) first.
  if (request.settings.saveDir && !request.ownFolder.empty()) {
    struct stat info {};
    // lstat looks at a link itself, not at the folder it leads to. `ownFolder` ends before the
    // slash, because with a slash at its end the link would be followed.
    if (::lstat(request.ownFolder.c_str(), &info) != 0) {
      why = arguments::Printable(request.ownFolder) + ": " + std::strerror(errno);
      return false;
    }
    if (!OursOrRoot(info)) {
      why = arguments::Printable(request.ownFolder) + ": made by another user: not used";
      return false;
    }
  }
  if (::chdir(folder->c_str()) != 0) {
    why = arguments::Printable(*folder) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace settings
