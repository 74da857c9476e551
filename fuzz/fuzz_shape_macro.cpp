// Shape macros of any bytes, from any pen position, on any page. Leading bytes: pen x and y
// (16-bit little-endian, so on and far off the page), pen colour, active page; the rest is the
// macro text. A failure is an answer; a crash, a hang or a write outside the active page's
// pixels is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/failure.h"
#include "display/display.h"
#include "machine/headless/headless_machine.h"

namespace {

constexpr size_t kLeadBytes = 6;
// Every command costs at most a page (a move is clipped, a fill paints each pixel once), so a
// macro's time grows with its length; past a kilobyte a comb of stripes filled over and over
// runs for seconds under the sanitizers, with nothing new to find. The program's own texts
// are a few dozen commands.
constexpr size_t kLongestText = 1024;

int16_t Word(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

bool AllZero(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  machine::Install(std::make_unique<machine::HeadlessMachine>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kLeadBytes || size - kLeadBytes > kLongestText) return 0;
  display::Reset();
  display::ChooseScreenPages();
  const int page = data[5] & 7;
  display::ChooseScreenPages(page, 0);
  display::DisplayState& s = display::State();
  s.graphicsCursor = {Word(data), Word(data + 2)};
  s.lastDrawColour = data[4] & 15;

  const std::string_view text(reinterpret_cast<const char*>(data + kLeadBytes), size - kLeadBytes);
  try {
    display::RunShapeMacro(text);
  } catch (const core::Failure&) {
  }

  // Only the active page's pixel bytes may have changed: the other pages, and the spare bytes
  // behind each plane of the active one, are still as the mode left them.
  for (int p = 0; p < display::kPageCount; ++p)
    for (const auto& plane : s.pages[p].plane) {
      const size_t from = p == page ? display::kPlaneBytes : 0;
      if (!AllZero(plane.data() + from, plane.size() - from)) std::abort();
    }
  if (s.lastDrawColour < 0 || s.lastDrawColour > 15) std::abort();
  return 0;
}
