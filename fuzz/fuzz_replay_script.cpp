// Replay scripts of any bytes. A bad line is a ScriptError naming a line the script has; a
// crash, or a script whose actions are out of time or line order, is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "replay/replay_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // As getline counts them: a last line needs no newline.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n') +
                                     (!text.empty() && text.back() != '\n'));
  std::istringstream in(text);
  try {
    const replay::Script script = replay::ParseScript(in);
    int64_t at = 0;
    int line = 0;
    for (const replay::TimedAction& action : script.actions) {
      if (action.atMicroseconds < at || action.line <= line || action.line > lines) std::abort();
      at = action.atMicroseconds;
      line = action.line;
    }
    if (script.endMicroseconds < at) std::abort();
  } catch (const replay::ScriptError& error) {
    if (error.line() < 1 || error.line() > lines || std::string(error.what()).empty()) std::abort();
  }
  return 0;
}
