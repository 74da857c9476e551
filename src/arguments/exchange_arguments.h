#pragma once
// What quortel-export and quortel-import share on the command line: --force, --help, the
// operands, and the way they say no.
#include <string>
#include <string_view>
#include <vector>

namespace arguments {

struct ExchangeArguments {
  bool force = false;
  int scale = 0;  // --scale N, 1-10, where it is taken; 0 when not given
  std::vector<std::string> operands;
};

enum class Parsed { Run, Help, Usage };

// Options may stand anywhere among the operands; any other word starting with "-" is a usage
// error, and so is a scale out of range.
Parsed ParseExchangeArguments(int argc, char** argv, bool takesScale, ExchangeArguments& out);
inline constexpr int kLargestScale = 10;

// The usage on standard output when asked for (status 0), else on standard error (status 2).
int ShowUsage(const char* usage, bool asked);
// Prints "PROGRAM: MESSAGE" on standard error; the exit status 1.
int Refuse(std::string_view program, const std::string& message);
// The message for a name no picture can have.
std::string NoPictureName(const std::string& argument);

}  // namespace arguments
