#include "arguments/command_line.h"

#include <cstdio>
#include <iostream>

namespace arguments {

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

}  // namespace arguments
