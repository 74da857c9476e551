#pragma once
// What quortel-export and quortel-import share on the command line: --force, --scale, --help,
// the operands, the picture name among them, and the way they say no.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arguments/option_table.h"

namespace exchange {

struct ExchangeCommand {
  arguments::Command command;
  std::string_view forceHelp;  // what --force replaces
  std::string_view scaleHelp;  // --scale N's help; none where it is not taken
  size_t fewestOperands = 0;
  size_t mostOperands = 0;
  size_t nameOperand = 0;  // the operand that names the picture
};
inline constexpr int kLargestScale = 10;

struct ExchangeArguments {
  bool force = false;
  int scale = 0;  // --scale N, 1-10, where it is taken; 0 when not given
  std::vector<std::string> operands;
  std::string name;  // the picture's, upper-cased
};

// Options may stand anywhere among the operands, read through the program's option table; a
// scale out of range and too few or too many operands are usage errors. The exit status when
// the program ends there (help, a usage error, or a refused picture name); none when it runs
// on.
// `more` are options of the program's own, after --scale and --force.
std::optional<int> ReadExchangeArguments(int argc, char** argv, const ExchangeCommand& command,
                                         ExchangeArguments& out,
                                         std::span<const arguments::Option> more = {});

// Prints "PROGRAM: MESSAGE" on standard error; the exit status 1.
int Refuse(std::string_view program, const std::string& message);

}  // namespace exchange
