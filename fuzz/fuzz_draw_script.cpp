// Draw scripts of any bytes, run on the display. A bad line is an error naming a line the
// script has; a crash or a hang is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "display/display.h"
#include "draw_script/draw_script.h"
#include "machine/headless/headless_machine.h"

namespace {

// A line can fill the page or draw a long line, so the time grows with the script's length;
// a few hundred bytes hold dozens of calls.
constexpr size_t kLongestText = 1024;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  machine::Install(std::make_unique<machine::HeadlessMachine>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLongestText) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // As getline counts them: a last line needs no newline.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n') +
                                     (!text.empty() && text.back() != '\n'));
  display::Reset();
  std::istringstream in(text);
  std::ostringstream out;
  if (const auto error = draw_script::RunDrawScript(in, out)) {
    if (error->line < 1 || error->line > lines || error->message.empty()) std::abort();
  }
  return 0;
}
