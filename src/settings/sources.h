#pragma once
// Inside the settings library: one value into the record, and the record built up source by
// source with the locks the system files set.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/options.h"

namespace settings {

// Where a folder's text comes from: a relative one is taken from the working folder on the
// command line; in a file only an absolute one or one under "~/" is taken.
struct FolderBase {
  std::optional<std::string> workingFolder;
  std::optional<std::string> home;
};

// Sets the option's field from `text` (none: a switch given on the command line). The reason
// when the text is not a value of that option.
std::optional<std::string> Assign(const Option& option, std::optional<std::string_view> text,
                                  const FolderBase& base, Settings& settings);

// The most important system file first, as ConfigFilesOf gives them.
class Layers {
 public:
  explicit Layers(const Environment& environment) : environment_(environment) {}

  void ReadFiles(const ConfigFiles& files);
  // A file's text as one source: its locks bind the sources after it.
  void ApplyFileText(const std::string& path, std::string_view text, bool system);
  // A command line's option with a value already checked.
  void ApplyCommandLine(const Option& option, const std::optional<std::string>& value);

  Settings settings;
  std::vector<std::string> warnings;

 private:
  void ReadFile(const std::string& path, bool system);
  const std::string* LockedBy(const Field& field) const;

  Environment environment_;
  std::vector<std::pair<Field, std::string>> locked_;  // the field and the file that locked it
};

}  // namespace settings
