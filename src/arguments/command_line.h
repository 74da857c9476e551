#pragma once
// What the programs share on the command line beside their option tables: the script they
// read, and arguments as a message may show them.
#include <fstream>
#include <istream>
#include <string>
#include <string_view>

namespace arguments {

// The script to read: standard input for "-", else `file` opened on the path; none, with
// `why` set, when it cannot be opened or is a folder.
std::istream* OpenScript(const std::string& scriptPath, std::ifstream& file, std::string& why);

// `text` as it may go to a terminal inside a message: a byte that is a control character, or
// not part of a UTF-8 character, shown as \xNN, so an argument cannot steer the terminal.
std::string Printable(std::string_view text);

}  // namespace arguments
