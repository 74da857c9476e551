/*
 * Turns a program's argv into flags, operands and a checked picture name, and prints refusals. An
 * option table is built from the command's description, its handlers fill the caller's
 * ExchangeArguments during reading, and the operand count and the name are checked after that. A
 * status from one stage ends the work there, with what was read so far left in the result.
 */
#include "exchange/exchange_command_line.h"

#include <cstdio>
#include <span>

#include "arguments/command_line.h"
#include "arguments/integer.h"
#include "arguments/option_table.h"
#include "exchange/picture_exchange.h"

namespace exchange {

std::optional<int> ReadExchangeArguments(int argc, char** argv, const ExchangeCommand& command,
                                         ExchangeArguments& out,
                                         std::span<const arguments::Option> more) {
  using Values = std::span<const std::string>;
  std::vector<arguments::Option> options = {{"--force", "", command.forceHelp, [&](Values) {
                                               out.force = true;
                                               return arguments::Refusal();
                                             }}};
  // Without a help text the option never enters the table, so out.scale keeps the value it came
  // with.
  if (!command.scaleHelp.empty())
    options.insert(options.begin(), {"--scale", "N", command.scaleHelp, [&](Values v) {
                                       return arguments::IntegerValue(
                                           v[0], 1, kLargestScale, out.scale,
                                           arguments::IntegerForm::CLibrary);
                                     }});
  options.insert(options.end(), more.begin(), more.end());
  const arguments::Command& line = command.command;
  if (const auto status = arguments::ReadCommandLine(line, options, argc, argv, out.operands))
    return status;
  if (const auto status = arguments::CheckOperandCount(line, out.operands, command.fewestOperands,
                                                       command.mostOperands))
    return status;
  // Indexing relies on the count check just above, so command.nameOperand must be below
  // command.fewestOperands.
  const std::string& given = out.operands[command.nameOperand];
  const auto name = PictureNameFrom(given);
  if (!name)
    return Refuse(line.program, "\"" + given + "\" is no picture name: 1-7 of A-Z, ? and @");
  out.name = *name;
  return std::nullopt;
}

int Refuse(std::string_view program, const std::string& message) {
  // A string_view need not end in a null byte, so the precision carries its length, which printf
  // takes as an int.
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
               arguments::Printable(message).c_str());
  return 1;
}

}  // namespace exchange
