/*
 * Turns the command line and the configuration files into one Request, with kOptions as the single
 * table behind parsing, file keys, locks and help. ReadRequest first checks the words and sets the
 * settings among them aside, then lets Layers read the files, and only then applies what was set
 * aside, so the command line comes last. Assign is where a text becomes a field's value, and both
 * routes end in it. AnswerInstead works on the finished Request and decides between printing an
 * answer with an exit status and letting the program run.
 */
#include "settings/options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <functional>
#include <iterator>
#include <utility>

#include "arguments/command_line.h"
#include "arguments/integer.h"
#include "arguments/option_table.h"
#include "settings/sources.h"

namespace settings {

namespace {

using S = Settings;

// The type of the last pointer decides how Assign reads a value; an Action has no field, so a file
// can neither set nor lock it. "fullscreen" and "windowed" share one field, and the later one
// given wins. Given and Dashed rely on the addresses of these entries, so options are passed by
// reference or pointer, not copied.
constexpr std::array kOptions{
    Option{"help", "", "show this help and exit", Action::Help},
    Option{"version", "", "show the version and exit", Action::Version},
    Option{"fullscreen", "", "start full screen (Alt+Enter or F11 still switch)", &S::fullScreen},
    Option{"windowed", "", "start in a window (the default)", &S::fullScreen, false},
    Option{"nosound", "", "no sound; every timing stays as with sound", &S::noSound},
    Option{"savedir", "DIR",
           "the pictures folder, made if missing, instead of the desktop's;\n"
           "%u in it is the login name",
           &S::saveDir},
    Option{"noquit", "", "QUIT and closing the window do not end the program", &S::noQuit},
    Option{"grab", "", "keep the pointer inside the window", &S::grab},
    Option{"keyboard", "", "the arrow keys move the pointer, Space and Backspace click",
           &S::keyboard},
    Option{"click-to-drag", "", "a left click holds the left button until the next one",
           &S::clickToDrag},
    Option{"smooth-strokes", "", "fast brush and eraser strokes leave an unbroken trail",
           &S::smoothStrokes},
    Option{"chord-wait", "MS", "a first button waits up to MS (0-1000) for the other, to undo",
           &S::chordWaitMs},
    Option{"picture-chooser", "", "LOAD without a name shows the folder's pictures to pick from",
           &S::pictureChooser},
    Option{"start-blank", "", "start with a white picture, not the one left unsaved",
           &S::startBlank},
    Option{"auto-name", "", "SAVE without a name gives the picture a free one, such as REDCAT",
           &S::autoName},
    Option{"save-over", "RULE",
           "SAVE onto a picture this run did not load or save: yes (the default)\n"
           "saves over it, new saves under a fresh name, ask asks first",
           &S::saveOver},
    Option{"no-history", "", "keep no history of how a picture was drawn (no NAME.HST)",
           &S::noHistory},
    Option{"print-savedir", "", "for the launcher: print the folder the settings give, and exit",
           Action::PrintSaveDir},
    Option{"default-savedir", "DIR", "for the launcher: the folder to run in when none is set",
           Action::DefaultSaveDir},
};

bool IsAction(const Option& option) { return std::holds_alternative<Action>(option.field); }

using arguments::Quoted;

// Case does not matter. The bytes go through unsigned char because tolower is undefined for the
// negative values a plain char may hold. Other words, and an empty text, give none.
std::optional<bool> SwitchValue(std::string_view text) {
  std::string word(text);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* yes : {"yes", "true", "on", "1"})
    if (word == yes) return true;
  for (const char* no : {"no", "false", "off", "0"})
    if (word == no) return false;
  return std::nullopt;
}

// A folder's text, absolute; a reason when it is none.
std::optional<std::string> FolderValue(std::string_view text, const FolderBase& base,
                                       std::string& folder) {
  if (text.empty()) return "an empty folder name";
  // The launcher reads the folder back as one line, and a message shows it.
  if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
    return Quoted(text) + " has a control character";
  // The order of the branches matters. A base with a working folder takes "~/art" as a plain
  // relative name, so in /tmp it becomes "/tmp/~/art"; on a command line the shell has normally
  // replaced "~" already. The files' base has no working folder and reaches the "~" branch, where
  // "~/art" with the home "/home/kid" becomes "/home/kid/art".
  if (text.front() == '/') {
    folder = text;
  } else if (base.workingFolder && !base.workingFolder->empty()) {
    folder = *base.workingFolder + "/" + std::string(text);
  } else if ((text == "~" || text.starts_with("~/")) && base.home && !base.home->empty()) {
    folder = *base.home + std::string(text.substr(1));
  } else {
    return Quoted(text) + " is not an absolute folder (nor one under ~/)";
  }
  return std::nullopt;
}

}  // namespace

std::span<const Option> Options() { return kOptions; }

const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions)
    if (option.name == name) return &option;
  return nullptr;
}

std::optional<std::string> Assign(const Option& option, std::optional<std::string_view> text,
                                  const FolderBase& base, Settings& settings) {
  // A switch without text counts as yes. The comparison turns the answer round where `on` is
  // false: "windowed" gives true == false, so fullScreen is off, and "windowed = no" gives false
  // == false, so it is on.
  if (auto* field = std::get_if<bool Settings::*>(&option.field)) {
    const std::optional<bool> value = text ? SwitchValue(*text) : true;
    if (!value) return Quoted(*text) + " is not yes, no, true, false, on, off, 1 or 0";
    settings.*(*field) = *value == option.on;
  } else if (auto* folderField =
                 std::get_if<std::optional<std::string> Settings::*>(&option.field)) {
    std::string folder;
    // Built in a local first, so a refusal leaves the field untouched; the other branches also
    // store only after their check. A missing text counts as an empty name and is refused.
    if (auto why = FolderValue(text.value_or(""), base, folder)) return why;
    settings.*(*folderField) = folder;
  } else if (auto* msField = std::get_if<int Settings::*>(&option.field)) {
    int ms = 0;
    if (!arguments::ParseInteger(text.value_or(""), 0, kLongestChordWaitMs, ms))
      return Quoted(text.value_or("")) + " is not a number of milliseconds from 0 to " +
             std::to_string(kLongestChordWaitMs);
    settings.*(*msField) = ms;
  } else if (auto* overField = std::get_if<SaveOver Settings::*>(&option.field)) {
    constexpr std::pair<std::string_view, SaveOver> kWords[] = {
        {"yes", SaveOver::Yes}, {"new", SaveOver::New}, {"ask", SaveOver::Ask}};
    const auto word = std::find_if(std::begin(kWords), std::end(kWords),
                                   [&](const auto& one) { return one.first == text.value_or(""); });
    if (word == std::end(kWords)) return Quoted(text.value_or("")) + " is not yes, new or ask";
    settings.*(*overField) = word->second;
  }
  // An Action matches none of the branches: nothing is stored and no reason comes back, so callers
  // sort actions out before they get here.
  return std::nullopt;
}

namespace {

// An option accepted on the command line. `option` points into kOptions, which outlives it;
// `value` is none for a switch, and a folder in it is already absolute.
struct Given {
  const Option* option;
  std::optional<std::string> value;
};

// "--name", kept for the tables below.
std::string_view Dashed(const Option& option) {
  // Static because only views of these strings are handed out. The option must be an element of
  // kOptions itself, since its place in `names` is worked out from its address.
  static const auto names = [] {
    std::array<std::string, kOptions.size()> dashed;
    for (size_t k = 0; k < kOptions.size(); ++k) dashed[k] = "--" + std::string(kOptions[k].name);
    return dashed;
  }();
  return names[static_cast<size_t>(&option - kOptions.data())];
}

// The table as a command line reads it (with the actions or without): each option's value,
// checked, goes to `take`.
std::vector<arguments::Option> CommandLineTable(const FolderBase& base, bool actions,
                                                std::function<void(const Given&)> take) {
  std::vector<arguments::Option> table;
  for (const Option& option : kOptions) {
    if (!actions && IsAction(option)) continue;
    // `base` and `take` are copied because the checks live on in the returned table after this
    // function ends; `option` may be a reference, as kOptions lasts as long as the program.
    const auto check = [&option, base,
                        take](std::span<const std::string> values) -> arguments::Refusal {
      Given given{&option, std::nullopt};
      if (!values.empty()) given.value = values.front();
      if (IsAction(option)) {
        // The launcher's folder goes to the program as a folder setting would.
        if (std::get<Action>(option.field) == Action::DefaultSaveDir) {
          std::string folder;
          if (auto why = FolderValue(*given.value, base, folder)) return why;
          given.value = folder;
        }
      } else {
        // Tries the real assignment on a throwaway Settings, so a bad value is refused while the
        // words are read, before the files are opened. The value reaches the true settings later,
        // through `take` and another Assign.
        Settings scratch;
        if (auto why = Assign(option, given.value, base, scratch)) return why;
        // Kept as checked: a relative folder is made absolute once, here.
        if (auto* folder = std::get_if<std::optional<std::string> Settings::*>(&option.field))
          given.value = *(scratch.**folder);
      }
      take(given);
      return std::nullopt;
    };
    table.push_back({Dashed(option), option.operand, option.help, check});
  }
  return table;
}

}  // namespace

Request ReadRequest(std::span<const std::string> args, const Environment& environment) {
  Request request;
  const FolderBase base{environment.workingFolder, std::nullopt};
  std::vector<Given> given;
  bool help = false, version = false;
  // The lambda refers to this function's locals, so the table must not outlive the call. Settings
  // only queue up in `given`: applied now, they would be overwritten by the files and would escape
  // their locks.
  const std::vector<arguments::Option> table = CommandLineTable(base, true, [&](const Given& one) {
    if (const Action* action = std::get_if<Action>(&one.option->field)) {
      help = help || *action == Action::Help;
      version = version || *action == Action::Version;
      if (*action == Action::PrintSaveDir) request.launcherAsks = true;
      if (*action == Action::DefaultSaveDir) request.defaultSaveDir = one.value;
    } else {
      given.push_back(one);
    }
  });
  bool operandsOnly = false;
  // After "--" a word names the picture even when it begins with a dash: "-- -A.GRA" opens
  // "-A.GRA".
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (!operandsOnly && word == "--") {
      operandsOnly = true;
      continue;
    }
    if (!operandsOnly && word.starts_with("-")) {
      // A wrong option ends the reading at once, so it wins even over a --help given before it.
      if (auto why = arguments::TakeOption(table, args, i)) {
        request.kind = Request::Kind::Usage;
        request.error = *why;
        return request;
      }
      continue;
    }
    if (request.picture) {
      request.kind = Request::Kind::Usage;
      request.error = "one picture file only, not also " + Quoted(word);
      return request;
    }
    request.picture = word;
  }
  // Help wins over version when both are given. Either returns before the files are read, so a
  // faulty file cannot get in its way.
  if (help) {
    request.kind = Request::Kind::Help;
    return request;
  }
  if (version) {
    request.kind = Request::Kind::Version;
    return request;
  }
  Layers layers(environment);
  layers.ReadFiles(ConfigFilesOf(environment));
  // Applied in the order given, so the last of "--fullscreen --windowed" counts. A locked option
  // costs a warning, not the run.
  for (const Given& one : given) layers.ApplyCommandLine(*one.option, one.value);
  request.settings = layers.settings;
  request.warnings = std::move(layers.warnings);
  // Waits until all sources are merged, so only the folder that won is expanded, in place. On a
  // refusal the folder is still unchanged, and the message shows it with its "%u".
  if (request.settings.saveDir) {
    if (auto why =
            WithLoginName(*request.settings.saveDir, environment.loginName, request.ownFolder)) {
      request.kind = Request::Kind::Refused;
      request.error =
          "the pictures folder " + arguments::Quoted(*request.settings.saveDir) + ": " + *why;
    }
  }
  return request;
}

std::vector<arguments::Option> SettingOptions(Settings& settings) {
  const FolderBase base{ProcessEnvironment().workingFolder, std::nullopt};
  // `settings` is held by reference and must outlive the table. The check has already accepted the
  // value and made a folder absolute, so Assign's answer is not needed here.
  return CommandLineTable(base, false, [&settings, base](const Given& given) {
    Assign(*given.option, given.value, base, settings);
  });
}

std::string_view ProgramName(std::string_view argv0) {
  // The last part must match exactly: "/usr/bin/quortel" gives "quortel", "quortel-old" gives
  // "quortel-paint". Both answers are literals, so the view stays valid whatever becomes of argv0.
  const size_t slash = argv0.rfind('/');
  return argv0.substr(slash == std::string_view::npos ? 0 : slash + 1) == "quortel"
             ? "quortel"
             : "quortel-paint";
}

std::string UsageLine(std::string_view program) {
  return "usage: " + std::string(program) + " [OPTION]... [NAME0.GRA]\n";
}

std::string HelpText(const ConfigFiles& files, std::string_view program) {
  std::string text = UsageLine(program);
  text +=
      "Quortel Paint, a paint program for children. NAME0.GRA, a picture's file, is\n"
      "opened after the intro.\n\n"
      "Options (each but help, version and the launcher's two also a key of the\n"
      "configuration files):\n";
  // The table is built for its lines alone, so an empty base and a `take` that does nothing are
  // enough.
  text += arguments::OptionLines(CommandLineTable({}, true, [](const Given&) {}));
  text += "\nConfiguration files, \"key = value\" lines; the user's wins over the system's:\n";
  for (const std::string& path : files.system) text += "  " + arguments::Printable(path) + "\n";
  text += files.user.empty() ? std::string("  (no user file: HOME is not set)\n")
                             : "  " + arguments::Printable(files.user) + "\n";
  return text;
}

std::string VersionText() { return std::string("quortel-paint ") + QUORTEL_VERSION + "\n"; }

std::string SaveDirAnswer(const Request& request) {
  if (request.kind != Request::Kind::Run) return "";
  return "savedir=" + request.settings.saveDir.value_or("") + "\n";
}

std::optional<int> AnswerInstead(const Request& request, std::string_view program) {
  // Errors are dealt with before the launcher's question, so they go to stderr with their status
  // even under --print-savedir, and standard output stays empty.
  if (request.kind == Request::Kind::Usage) {
    const std::string name(program);
    std::fprintf(stderr, "%s: %s\n%s", name.c_str(), request.error.c_str(),
                 UsageLine(program).c_str());
    return 2;
  }
  if (request.kind == Request::Kind::Refused) {
    std::fprintf(stderr, "%s: %s\n", std::string(program).c_str(), request.error.c_str());
    return 1;
  }
  std::string text;
  // Tested before help and version: "--print-savedir --help" prints nothing and returns 0, where
  // the help text would be read by the launcher as its answer.
  if (request.launcherAsks) {
    // The program reports its warnings itself when it runs.
    text = SaveDirAnswer(request);
  } else if (request.kind == Request::Kind::Help) {
    text = HelpText(ConfigFilesOf(ProcessEnvironment()), program);
  } else if (request.kind == Request::Kind::Version) {
    text = VersionText();
  } else {
    for (const std::string& warning : request.warnings)
      std::fprintf(stderr, "quortel-paint: %s\n", warning.c_str());
    return std::nullopt;
  }
  std::fputs(text.c_str(), stdout);
  // A full disk or a closed pipe is not a success.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace settings
