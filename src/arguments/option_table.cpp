/*
 * Reads a command line against a table of options and builds the help text from the same table.
 * ReadCommandLine walks the words in order, handing operands to a callback and options to
 * TakeOption, which finds the table entry and passes it its values. A Refusal holding text is an
 * error message and an empty one means accepted; the first message ends the walk as a usage error.
 * ReadCommandLine returns an exit status when the program should stop, and nothing when it may go
 * on.
 */
#include "arguments/option_table.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "arguments/command_line.h"

namespace arguments {

namespace {

// The operands text shown in the help also sets how many values an option takes: "X Y" is 2, and
// an empty text is 0.
size_t WordCount(std::string_view words) {
  size_t count = 0;
  for (size_t at = 0; at < words.size();) {
    while (at < words.size() && words[at] == ' ') ++at;
    if (at == words.size()) break;
    ++count;
    while (at < words.size() && words[at] != ' ') ++at;
  }
  return count;
}

int ShowHelp(const Command& command, std::span<const Option> options) {
  std::fputs(HelpText(command, options).c_str(), stdout);
  // A full disk or a closed pipe is not a success.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

std::string Quoted(std::string_view text) { return "'" + Printable(text) + "'"; }

// Leaves `i` on the last word it used; the caller's loop then steps past it.
Refusal TakeOption(std::span<const Option> options, std::span<const std::string> args, size_t& i) {
  const std::string& word = args[i];
  std::string_view name = word;
  std::optional<std::string> glued;
  if (word.starts_with("--") && word.size() > 2) {
    // Only the first "=" splits: "--name=a=b" gives the value "a=b", and "--name=" gives an empty
    // value, which still counts as one.
    if (const size_t equals = word.find('='); equals != std::string::npos) {
      glued = word.substr(equals + 1);
      name = name.substr(0, equals);
    }
  }
  const auto found = std::find_if(options.begin(), options.end(),
                                  [&](const Option& option) { return option.name == name; });
  if (found == options.end()) return "unknown option " + Quoted(word);
  const Option& option = *found;
  const std::string shown = Quoted(option.name);
  const size_t count = WordCount(option.operands);
  std::vector<std::string> values;
  if (glued) {
    if (count == 0) return "option " + shown + " takes no value";
    values.push_back(*glued);
  }
  // A glued value comes first and the following words supply the rest, taken as they stand, even
  // one that starts with "-".
  while (values.size() < count) {
    if (i + 1 >= args.size())
      return "option " + shown + (count == 1 ? " needs a value (" : " needs values (") +
             std::string(option.operands) + ")";
    values.push_back(args[++i]);
  }
  if (Refusal why = option.take(values)) return "option " + shown + ": " + *why;
  return std::nullopt;
}

std::optional<int> ReadCommandLine(const Command& command, std::span<const Option> options,
                                   int argc, char** argv,
                                   const std::function<Refusal(const std::string&)>& operand) {
  // argc may be 0, and then there is no program name to skip.
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  bool operandsOnly = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    Refusal why;
    // After "--" even "--help" is an operand. A bare "-" that is no operand here goes on to
    // TakeOption.
    if (operandsOnly || !word.starts_with("-") || (word == "-" && command.dashIsOperand)) {
      why = operand(word);
    } else if (word == "--") {
      operandsOnly = true;
    } else if (word == "--help" || word == "-h") {
      return ShowHelp(command, options);
    } else {
      why = TakeOption(options, args, i);
    }
    if (why) return UsageError(command, *why);
  }
  return std::nullopt;
}

std::optional<int> ReadCommandLine(const Command& command, std::span<const Option> options,
                                   int argc, char** argv, std::vector<std::string>& operands) {
  return ReadCommandLine(command, options, argc, argv, [&](const std::string& operand) {
    operands.push_back(operand);
    return Refusal();
  });
}

int UsageError(const Command& command, const std::string& message) {
  // Names in the message may have been through Quoted already; the escapes are plain ASCII, so a
  // second pass leaves them as they are.
  const std::string program(command.program), synopsis(command.synopsis);
  std::fprintf(stderr, "%s: %s\nusage: %s %s\n", program.c_str(), Printable(message).c_str(),
               program.c_str(), synopsis.c_str());
  return 2;
}

std::optional<int> CheckOperandCount(const Command& command, std::span<const std::string> operands,
                                     size_t fewest, size_t most) {
  // The count given is also the index of the first operand missing: with one of two given, the
  // message names command.operands[1].
  if (operands.size() < fewest)
    return UsageError(command,
                      operands.size() < command.operands.size()
                          ? "missing operand " + std::string(command.operands[operands.size()].name)
                          : std::string("missing operand"));
  if (operands.size() > most) return UsageError(command, "extra operand " + Quoted(operands[most]));
  return std::nullopt;
}

namespace {

// "  LEFT" and the help in its column; a line break in the help goes on in that column.
std::string HelpLine(std::string left, std::string_view help) {
  left = "  " + left;
  // At least two spaces part the columns: "-h, --help" is 12 wide with its indent and gets column
  // 26, while a left part 30 wide moves its help to column 32.
  const size_t column = std::max<size_t>(left.size() + 2, 26);
  left.resize(column, ' ');
  std::string text(help);
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    text.insert(at + 1, column, ' ');
  return left + text + "\n";
}

}  // namespace

std::string OptionLines(std::span<const Option> options) {
  std::string text;
  for (const Option& option : options) {
    std::string left(option.name);
    if (!option.operands.empty()) left += " " + std::string(option.operands);
    text += HelpLine(left, option.help);
  }
  return text;
}

std::string HelpText(const Command& command, std::span<const Option> options) {
  // The operand lines follow `about` directly, so it has to end with its own line break.
  std::string text = "usage: " + std::string(command.program) + " " +
                     std::string(command.synopsis) + "\n" + std::string(command.about);
  for (const Operand& operand : command.operands)
    text += HelpLine(std::string(operand.name), operand.help);
  text += "Options:\n" + OptionLines(options) + HelpLine("-h, --help", "show this help and exit");
  return text + std::string(command.after);
}

Refusal IntegerValue(std::string_view text, int low, int high, int& value, IntegerForm form) {
  if (ParseInteger(text, low, high, value, form)) return std::nullopt;
  return Quoted(text) + " is not a whole number from " + std::to_string(low) + " to " +
         std::to_string(high);
}

Refusal PathValue(std::string_view text, std::string& path) {
  if (text.empty()) return "an empty file name";
  path = text;
  return std::nullopt;
}

}  // namespace arguments
