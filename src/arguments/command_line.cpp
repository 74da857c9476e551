#include "arguments/command_line.h"

#include <cstdio>
#include <iostream>

#include "arguments/integer.h"

namespace arguments {

namespace {

enum class Parsed { Run, Help, Usage };

Parsed ParseExchangeArguments(int argc, char** argv, bool takesScale, ExchangeArguments& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (AsksForHelp(arg)) return Parsed::Help;
    if (arg == "--force") {
      out.force = true;
    } else if (takesScale && arg == "--scale" && i + 1 < argc) {
      if (!ParseInteger(argv[++i], 1, kLargestScale, out.scale, IntegerForm::CLibrary))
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

bool AsksForHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

int ShowUsage(const char* usage, bool asked) {
  std::fputs(usage, asked ? stdout : stderr);
  return asked ? 0 : 2;
}

bool TakeScriptOperand(const std::string& arg, std::string& scriptPath) {
  if (!scriptPath.empty() || (arg != "-" && arg[0] == '-')) return false;
  scriptPath = arg;
  return true;
}

std::istream* OpenScript(const std::string& scriptPath, std::ifstream& file) {
  if (scriptPath == "-") return &std::cin;
  file.open(scriptPath);
  return file ? &file : nullptr;
}

std::optional<int> ReadExchangeArguments(int argc, char** argv, const ExchangeCommand& command,
                                         ExchangeArguments& out) {
  const Parsed parsed = ParseExchangeArguments(argc, argv, command.takesScale, out);
  if (parsed == Parsed::Help) return ShowUsage(command.usage, true);
  if (parsed == Parsed::Usage || out.operands.size() < command.fewestOperands ||
      out.operands.size() > command.mostOperands)
    return ShowUsage(command.usage, false);
  return std::nullopt;
}

int Refuse(std::string_view program, const std::string& message) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
               message.c_str());
  return 1;
}

std::string NoPictureName(const std::string& argument) {
  return "\"" + argument + "\" is no picture name: 1-7 of A-Z, ? and @";
}

}  // namespace arguments
