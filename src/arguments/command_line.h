#pragma once
// What the programs share on the command line: help and usage, the one script operand, and
// for quortel-export and quortel-import --force, --scale, their operands and the way they say
// no.
#include <cstddef>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arguments {

// "--help" or "-h".
bool AsksForHelp(std::string_view arg);
// The usage on standard output when asked for (status 0), else on standard error (status 2).
int ShowUsage(const char* usage, bool asked);

// Takes `arg` as the one SCRIPT operand ("-" for standard input, or a word not starting with
// "-"); false when it is an option or a second operand.
bool TakeScriptOperand(const std::string& arg, std::string& scriptPath);
// The script to read: standard input for "-", else `file` opened on the path; none when it
// cannot be opened.
std::istream* OpenScript(const std::string& scriptPath, std::ifstream& file);

// --- quortel-export and quortel-import -------------------------------------------------------
struct ExchangeArguments {
  bool force = false;
  int scale = 0;  // --scale N, 1-10, where it is taken; 0 when not given
  std::vector<std::string> operands;
};
struct ExchangeCommand {
  const char* usage = "";
  bool takesScale = false;
  size_t fewestOperands = 0;
  size_t mostOperands = 0;
};
inline constexpr int kLargestScale = 10;

// Options may stand anywhere among the operands; any other word starting with "-" is a usage
// error, and so are a scale out of range and too few or too many operands. The exit status
// when the program ends there (help, or the usage for an error); none when it runs on.
std::optional<int> ReadExchangeArguments(int argc, char** argv, const ExchangeCommand& command,
                                         ExchangeArguments& out);

// Prints "PROGRAM: MESSAGE" on standard error; the exit status 1.
int Refuse(std::string_view program, const std::string& message);
// The message for a name no picture can have.
std::string NoPictureName(const std::string& argument);

}  // namespace arguments
