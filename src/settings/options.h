#pragma once
// How the settings are read: one table of options serves the command line, the configuration
// files and --help, so each knows exactly the options the others do.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "arguments/option_table.h"
#include "settings/settings.h"

namespace settings {

// What an option asks for beyond a setting; command line only.
enum class Action { Help, Version, PrintSaveDir, DefaultSaveDir };

using Field = std::variant<bool Settings::*, std::optional<std::string> Settings::*,
                           int Settings::*, SaveOver Settings::*, Action>;

struct Option {
  std::string_view name;     // without the dashes; also the configuration file's key
  std::string_view operand;  // "DIR", "MS" or "RULE" when it takes a value; empty for a switch
  std::string_view help;
  Field field;
  bool on = true;  // what the switch sets its field to (--windowed sets fullScreen off)
};

std::span<const Option> Options();
const Option* FindOption(std::string_view name);

inline constexpr int kLongestChordWaitMs = 1000;

// Where the configuration files are, from the environment as the process has it.
struct Environment {
  std::optional<std::string> home;
  std::optional<std::string> configHome;  // XDG_CONFIG_HOME
  std::optional<std::string> configDirs;  // XDG_CONFIG_DIRS
  std::string workingFolder;              // a relative --savedir is taken from here (if any)
  std::optional<std::string> loginName = std::nullopt;  // the real user's, from the user database
};
Environment ProcessEnvironment();

struct ConfigFiles {
  std::vector<std::string> system;  // the most important first
  std::string user;                 // empty when there is no HOME to find it in
};
ConfigFiles ConfigFilesOf(const Environment& environment);

// The whole command line read, the files with it.
struct Request {
  enum class Kind { Run, Help, Version, Usage, Refused };
  Kind kind = Kind::Run;
  bool launcherAsks = false;  // --print-savedir: only SaveDirAnswer goes to standard output
  Settings settings;
  std::optional<std::string> picture;         // the one operand, NAME0.GRA
  std::optional<std::string> defaultSaveDir;  // the launcher's folder when none is set
  std::string error;                          // Usage, Refused: the one line naming what is wrong
  // The folder that a login name made, which must be the user's own (or root's): the pictures
  // folder up to the end of the last part that held %u. Empty without %u.
  std::string ownFolder;
  std::vector<std::string> warnings;  // bad file lines, locked options
};

// Reads the command line (without the program's name) and, unless it is wrong or asks for
// help or the version, the configuration files; the command line wins over the user's file,
// which wins over the system's, except where a system file locked a key. A "%u" in the
// pictures folder becomes the login name; a name that could lead elsewhere (empty, ".", "..",
// a "/" or a control character in it) is refused.
Request ReadRequest(std::span<const std::string> args, const Environment& environment);

// The settings' options (no actions) as another program's table takes them, quortel-replay's:
// each sets its field in `settings`, a relative folder taken from the working folder.
std::vector<arguments::Option> SettingOptions(Settings& settings);

// The settings an address's query gives, "?keyboard&chord-wait=80": `name` for a switch,
// `name=value` for a value, percent-encoded as addresses are, through the same table. What is
// unknown or bad is left out, each with a warning; what is left is the defaults'.
Settings ReadQuery(std::string_view query, std::vector<std::string>& warnings);

// The name usage errors and --help give: the launcher's, "quortel", when it runs the program
// under that name, so the user sees the command they typed; else "quortel-paint".
std::string_view ProgramName(std::string_view argv0);
std::string UsageLine(std::string_view program);
// Every option of the table, one a line, and the configuration files as they are found here.
std::string HelpText(const ConfigFiles& files, std::string_view program);
std::string VersionText();

// The launcher's question: which folder to prepare. "savedir=DIR", "savedir=" when none is
// set, nothing when the program would start no window (help, version, a wrong command line).
std::string SaveDirAnswer(const Request& request);

// What the program says instead of running: the usage (status 2), a refusal (status 1), the
// help, the version or the launcher's answer (status 0); none when it is to run, after the
// warnings are on stderr.
std::optional<int> AnswerInstead(const Request& request, std::string_view program);

// The folder the program runs in, when one is set (or the launcher gave its own): made when
// missing and entered, the picture file's path first made absolute. False, with `why`, when it
// cannot be made or entered, or the folder a login name made is another user's (a folder or a
// link put there first would take that child's pictures).
bool EnterPicturesFolder(Request& request, std::string& why);

// The folder with each "%u" replaced by the login name; `own` gets the folder up to the end
// of the last part that held one. The reason when the name cannot be put in a path.
std::optional<std::string> WithLoginName(std::string& folder,
                                         const std::optional<std::string>& loginName,
                                         std::string& own);

}  // namespace settings
