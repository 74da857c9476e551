#pragma once
// A program's options as one table, from which it reads its command line, writes its --help
// and says what is wrong, alike in every program: "PROGRAM: MESSAGE", then the usage, status 2.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arguments/integer.h"

namespace arguments {

// Why a command line or a value is wrong, in one line; none when it is right.
using Refusal = std::optional<std::string>;

struct Option {
  std::string_view name;      // as typed: "--png", "-s"
  std::string_view operands;  // its values' names ("FILE", "X Y W H"); none for a switch
  std::string_view help;      // for --help; a line break goes on in the help column
  // Takes the values, as many as `operands` names (a long option's first may be glued on with
  // "="); why they are wrong, if they are.
  std::function<Refusal(std::span<const std::string> values)> take;
};

// An operand as --help tells of it.
struct Operand {
  std::string_view name;
  std::string_view help;
};

struct Command {
  std::string_view program;   // "quortel-draw"
  std::string_view synopsis;  // the usage after the program's name (lines may follow)
  std::string_view about;     // --help's lines between the usage and the operands
  std::span<const Operand> operands;
  std::string_view after;      // --help's lines after the options
  bool dashIsOperand = false;  // "-" is an operand (standard input), not an unknown option
};

// `text` in single quotes, as Printable shows it.
std::string Quoted(std::string_view text);

// The option of the table that args[i] names, its values taken and i moved past them. Why not,
// when args[i] is none of the table's, its values are missing or glued to a switch, or its
// take refuses them ("option '--x': why").
Refusal TakeOption(std::span<const Option> options, std::span<const std::string> args, size_t& i);

// Reads the whole command line: the table's options anywhere among the operands, which go to
// `operand` in order (a refusal there is a usage error too); "--" ends the options, and
// "--help" or "-h" shows the help. The exit status when the program ends here: 0 after the
// help, 2 after a usage error; none when it is to run.
std::optional<int> ReadCommandLine(const Command& command, std::span<const Option> options,
                                   int argc, char** argv,
                                   const std::function<Refusal(const std::string&)>& operand);

// The same with the operands gathered in order.
std::optional<int> ReadCommandLine(const Command& command, std::span<const Option> options,
                                   int argc, char** argv, std::vector<std::string>& operands);

// "PROGRAM: MESSAGE" and the usage on standard error: the status 2.
int UsageError(const Command& command, const std::string& message);

// "missing operand NAME" or "extra operand 'X'" as a usage error when `count` lies outside
// fewest..most; none otherwise.
std::optional<int> CheckOperandCount(const Command& command, std::span<const std::string> operands,
                                     size_t fewest, size_t most);

// The options one a line ("  --name OPERANDS" and the help beside it), as every --help shows
// them.
std::string OptionLines(std::span<const Option> options);
// Usage, about, operands, "Options:" and the options, -h and --help last, then the rest.
std::string HelpText(const Command& command, std::span<const Option> options);

// Values as the takes check them: why `text` is not a number of `form` in low..high, or not
// a name of a file (empty).
Refusal IntegerValue(std::string_view text, int low, int high, int& value,
                     IntegerForm form = IntegerForm::Digits);
Refusal PathValue(std::string_view text, std::string& path);

}  // namespace arguments
