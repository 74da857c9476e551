#pragma once
// Folders for as long as a test needs them: a fresh temporary one, removed with all it holds,
// and a current folder that is given back on the way out.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// The current folder is `folder` while it lives, the one before again after.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// A new empty folder named after `prefix` in the system's temporary folder, made the current
// one with Current::Enter. Removed at the end even where a test left it or its files read-only.
class ScopedTempFolder {
 public:
  enum class Current { Keep, Enter };

  explicit ScopedTempFolder(std::string_view prefix = "quortel", Current current = Current::Keep)
      : path_(Make(prefix)) {
    if (current == Current::Enter) current_.emplace(path_);
  }
  ~ScopedTempFolder() {
    current_.reset();
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  static std::filesystem::path Make(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "no temporary folder");
    return pattern;
  }

  std::filesystem::path path_;
  std::optional<ScopedCurrentFolder> current_;
};
