#pragma once
// Text operations on byte strings of the PC character set (one byte a character).
#include <string>
#include <string_view>

namespace core {

using Text = std::string;

Text CharFromCode(int code);          // one character of code 0-255
int CharCode(std::string_view text);  // code of the first character
int TextLength(std::string_view text);
Text UpperCase(std::string_view text);  // a-z to A-Z, all else unchanged
Text LeftPart(std::string_view text, int n);
Text RightPart(std::string_view text, int n);
Text RepeatChar(int n, std::string_view text);  // n copies of the first character
Text NumberText(int value);                     // " 5", "-3"
// Byte-wise on unsigned codes; a proper prefix sorts first. Negative, zero or positive.
int CompareText(std::string_view a, std::string_view b);

// The one rule every script and settings file is read by: space, tab, newline, vertical tab,
// form feed and carriage return are blanks; a line of nothing else is a blank line.
bool IsBlank(char c);
std::string_view TrimBlanks(std::string_view text);  // without its leading and trailing blanks

}  // namespace core
