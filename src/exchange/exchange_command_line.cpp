/*
 * Reads the command line the picture programs share into ExchangeArguments. The words are sorted
 * first into options and operands; only then are the operands counted and the picture name
 * checked, so help or a usage error comes before any complaint about the name. A returned number
 * is the status to exit with, and nullopt means carry on.
 */
#include "exchange/exchange_command_line.h"

#include <cstdio>

#include "arguments/command_line.h"
#include "arguments/integer.h"
#include "exchange/picture_exchange.h"

namespace exchange {

namespace {

enum class Parsed { Run, Help, Usage };

Parsed ParseArguments(int argc, char** argv, bool takesScale, ExchangeArguments& out) {
  // The first word that settles the outcome wins: help after a bad option is never reached.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arguments::AsksForHelp(arg)) return Parsed::Help;
    if (arg == "--force") {
      out.force = true;
    } else if (takesScale && arg == "--scale" && i + 1 < argc) {
      // Takes the next word as the value; a trailing --scale without one falls through to the
      // usage error below.
      if (!arguments::ParseInteger(argv[++i], 1, kLargestScale, out.scale,
                                   arguments::IntegerForm::CLibrary))
        return Parsed::Usage;
    } else if (arg.starts_with("-")) {
      return Parsed::Usage;
    } else {
      out.operands.push_back(arg);
    }
  }
  return Parsed::Run;
}

}  // namespace

std::optional<int> ReadExchangeArguments(int argc, char** argv, const ExchangeCommand& command,
                                         ExchangeArguments& out) {
  const Parsed parsed = ParseArguments(argc, argv, command.takesScale, out);
  if (parsed == Parsed::Help) return arguments::ShowUsage(command.usage, true);
  if (parsed == Parsed::Usage || out.operands.size() < command.fewestOperands ||
      out.operands.size() > command.mostOperands)
    return arguments::ShowUsage(command.usage, false);
  // Within range only if the command's nameOperand is below its fewestOperands.
  const std::string& given = out.operands[command.nameOperand];
  const auto name = PictureNameFrom(given);
  if (!name)
    return Refuse(command.program, "\"" + given + "\" is no picture name: 1-7 of A-Z, ? and @");
  out.name = *name;
  return std::nullopt;
}

int Refuse(std::string_view program, const std::string& message) {
  // The precision bounds the print, as a string_view need not end in a null.
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
               arguments::Printable(message).c_str());
  return 1;
}

}  // namespace exchange
