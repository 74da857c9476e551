#pragma once
// What the programs share on the command line: help and usage, and the one script operand.
#include <fstream>
#include <istream>
#include <string>
#include <string_view>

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

}  // namespace arguments
