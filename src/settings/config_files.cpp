// The configuration files, the XDG way: each folder of $XDG_CONFIG_DIRS (the first the most
// important), then $XDG_CONFIG_HOME, each with quortel-paint/settings.conf.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "arguments/command_line.h"
#include "core/file_io.h"
#include "core/text.h"
#include "settings/options.h"
#include "settings/sources.h"

namespace settings {

namespace {

// Starts with a slash because it is appended straight to a folder: "/etc/xdg" gives
// "/etc/xdg/quortel-paint/settings.conf".
constexpr const char* kFileInFolder = "/quortel-paint/settings.conf";
// A settings file is a few lines; anything larger is not one.
constexpr size_t kLongestFile = 64 * 1024;

// A variable set to nothing comes back as an empty string, not as none, so the users of the value
// test for emptiness themselves.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// A value ends where a blank and "#" begin a comment.
std::string_view WithoutComment(std::string_view value) {
  // Starts at 1 because the test looks at the character before. A "#" inside a word stays:
  // "/srv/art#2 # shared" is cut at the second "#" and trimmed, leaving "/srv/art#2".
  for (size_t i = 1; i < value.size(); ++i) {
    if (value[i] == '#' && core::IsBlank(value[i - 1])) return core::TrimBlanks(value.substr(0, i));
  }
  return value;
}

// The file's text; none when it is missing, or, with `why`, cannot be read as a settings file.
std::optional<std::string> ReadSettingsFile(const std::string& path, std::string& why) {
  // Not blocking on a FIFO; a device or a FIFO is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // A missing file, or a path that runs through something that is no folder, leaves `why` empty,
  // so ReadFile passes over it without a warning.
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) why = std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  std::string text;
  // Asks the open descriptor, not the path, so the file checked is the file read even if the name
  // changes hands meanwhile. `why` must have come in empty: from here on it alone marks a failure,
  // and the one close below serves every branch.
  if (::fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    why = "not a regular file";
  } else if (static_cast<size_t>(info.st_size) > kLongestFile) {
    why = "larger than " + std::to_string(kLongestFile / 1024) + " KiB";
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t got = core::ReadUpTo(fd, buffer, sizeof buffer);
      if (got < 0) {
        why = std::strerror(errno);
        break;
      }
      text.append(buffer, static_cast<size_t>(got));
      // It grew while being read.
      if (text.size() > kLongestFile) {
        why = "larger than " + std::to_string(kLongestFile / 1024) + " KiB";
        break;
      }
      // A buffer not filled is taken as the end of the file, so a file of exactly 4096 bytes needs
      // a second round.
      if (static_cast<size_t>(got) < sizeof buffer) break;
    }
  }
  ::close(fd);
  // Text gathered before a failure is dropped, so half a file is not applied. An empty file gives
  // an empty text, not none.
  if (!why.empty()) return std::nullopt;
  return text;
}

// The real user's name from the user database: $USER or $LOGNAME could name anyone.
std::optional<std::string> LoginName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with `found` null, so both are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return std::nullopt;
  // pw_name points into `buffer`, which ends with this function, so the name is copied out.
  return std::string(found->pw_name);
}

}  // namespace

Environment ProcessEnvironment() {
  Environment environment{
      Variable("HOME"), Variable("XDG_CONFIG_HOME"), Variable("XDG_CONFIG_DIRS"), {}};
  std::error_code error;
  // On failure this is an empty string instead of an exception; FolderValue then has nothing to
  // put before a relative folder and refuses it.
  environment.workingFolder = std::filesystem::current_path(error).string();
  environment.loginName = LoginName();
  return environment;
}

ConfigFiles ConfigFilesOf(const Environment& environment) {
  ConfigFiles files;
  // Relative and empty entries are to be ignored, and an empty list means the default.
  const std::string dirs = environment.configDirs.value_or("");
  // With <=, an empty list or one ending in ":" takes a last round with an empty entry, which is
  // dropped. "/a:etc:/b" gives the files under /a and /b, in that order.
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    if (dir.starts_with("/")) files.system.push_back(dir + kFileInFolder);
    start = end + 1;
  }
  if (files.system.empty()) files.system.push_back(std::string("/etc/xdg") + kFileInFolder);
  // A relative or empty XDG_CONFIG_HOME counts as unset and .config in the home folder is used;
  // without a HOME either, `user` stays empty and ReadFiles skips it.
  if (environment.configHome && environment.configHome->starts_with("/")) {
    files.user = *environment.configHome + kFileInFolder;
  } else if (environment.home && !environment.home->empty()) {
    files.user = *environment.home + "/.config" + kFileInFolder;
  }
  return files;
}

void Layers::ReadFiles(const ConfigFiles& files) {
  // Least important first, since a later source overwrites what an earlier one set. Locks run the
  // other way: the first file to lock a key holds it against the sources that follow.
  for (auto file = files.system.rbegin(); file != files.system.rend(); ++file)
    ReadFile(*file, true);
  if (!files.user.empty()) ReadFile(files.user, false);
}

void Layers::ReadFile(const std::string& path, bool system) {
  std::string why;
  if (const std::optional<std::string> text = ReadSettingsFile(path, why)) {
    ApplyFileText(path, *text, system);
  } else if (!why.empty()) {
    warnings.push_back(arguments::Printable(path) + ": " + why + ": not read");
  }
}

// Compares fields, not names, so options that share a field share its lock: "lock = windowed" also
// holds "fullscreen".
const std::string* Layers::LockedBy(const Field& field) const {
  for (const auto& [locked, by] : locked_)
    if (locked == field) return &by;
  return nullptr;
}

void Layers::ApplyFileText(const std::string& path, std::string_view text, bool system) {
  // With no working folder in the base, a relative folder in a file is refused and "~/" is taken
  // from HOME, so a file means the same wherever the program is started.
  const FolderBase base{std::nullopt, environment_.home};
  const std::string shownPath = arguments::Printable(path);
  // Locks bind the sources after this one: within the file a key may come after its lock.
  std::vector<std::pair<Field, std::string>> locks;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = core::TrimBlanks(text.substr(start, end - start));
    start = end + 1;
    // Counted before blank lines and comments are skipped, so a warning gives the line's true
    // place in the file.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const auto warn = [&](const std::string& why) {
      warnings.push_back(shownPath + ":" + std::to_string(number) + ": " + why);
    };
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      warn("not a \"key = value\" line");
      continue;
    }
    const std::string_view key = core::TrimBlanks(line.substr(0, equals));
    const std::string_view value = WithoutComment(core::TrimBlanks(line.substr(equals + 1)));
    const std::string shownKey = "'" + arguments::Printable(key) + "'";
    if (key == "lock") {
      if (!system) {
        warn("only a system file can lock keys");
        continue;
      }
      std::string_view names = value;
      while (!names.empty()) {
        // Both minimums serve the last name, which has no comma after it. In "savedir, grab" the
        // comma is at 7, so 8 characters go and " grab" stays; then find gives npos, the minimum
        // makes it 5, and the list ends empty.
        const size_t comma = std::min(names.find(','), names.size());
        const std::string_view name = core::TrimBlanks(names.substr(0, comma));
        names.remove_prefix(std::min(comma + 1, names.size()));
        const Option* option = FindOption(name);
        if (option && !std::holds_alternative<Action>(option->field)) {
          locks.emplace_back(option->field, path);
        } else if (!name.empty()) {
          warn("cannot lock '" + arguments::Printable(name) + "': no such key");
        }
      }
      continue;
    }
    const Option* option = FindOption(key);
    if (!option || std::holds_alternative<Action>(option->field)) {
      warn("unknown key " + shownKey);
      continue;
    }
    if (const std::string* by = LockedBy(option->field)) {
      warn(shownKey + " is locked by " + arguments::Printable(*by) + ": not changed");
      continue;
    }
    // A refused value leaves the field as it was, so a key given twice keeps the last good value.
    if (auto why = Assign(*option, value, base, settings)) warn(shownKey + ": " + *why);
  }
  for (auto& lock : locks)
    if (!LockedBy(lock.first)) locked_.push_back(std::move(lock));
}

void Layers::ApplyCommandLine(const Option& option, const std::optional<std::string>& value) {
  if (const std::string* by = LockedBy(option.field)) {
    warnings.push_back("option '--" + std::string(option.name) + "' is locked by " +
                       arguments::Printable(*by) + ": not changed");
    return;
  }
  // Checked as it was read; a folder is absolute by now.
  Assign(option, value, FolderBase{std::nullopt, environment_.home}, settings);
}

}  // namespace settings
