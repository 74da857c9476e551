#pragma once
// Scripts of display calls, one a line: the routine's name, then its arguments separated by
// blanks. An omitted optional argument is left out or written "-"; a number with a decimal
// point is a real; texts are in double quotes (UTF-8, turned into the PC character set, with
// \xNN, \" and \\ escapes); "#" starts a comment.
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace draw_script {

struct ScriptError {
  int line = 0;
  std::string message;
};

// Runs the script on the display; the mode is entered first. Output of reading calls (GetPixel)
// goes to `out`. Stops at the first error.
std::optional<ScriptError> RunDrawScript(std::istream& script, std::ostream& out);

}  // namespace draw_script
