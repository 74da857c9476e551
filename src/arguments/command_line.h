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
// The script to read: standard input for "-", else `file` opened on the path; none, with
// `why` set, when it cannot be opened or is a folder.
std::istream* OpenScript(const std::string& scriptPath, std::ifstream& file, std::string& why);

// `text` as it may go to a terminal inside a message: a byte that is a control character, or
// not part of a UTF-8 character, shown as \xNN, so an argument cannot steer the terminal.
std::string Printable(std::string_view text);

}  // namespace arguments
