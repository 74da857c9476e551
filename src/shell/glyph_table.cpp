// The text tool's letters: each supported character printed with the cell font and read back,
// every lit pixel recorded with a shadow one pixel down and to the right.
#include <string_view>

#include "core/failure.h"
#include "core/text.h"
#include "display/display.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace shell {

namespace {

// In the order they are captured; slot 0, the space, is never written.
constexpr std::string_view kCapturedCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.!?";

// The toolbar page is free until the main screen is drawn on it.
constexpr display::PageIndex kScratchPage = kToolbarPage;

}  // namespace

int GlyphSlot(int code) {
  if (code >= 'A' && code <= 'Z') return code - 64;
  if (code >= '0' && code <= '9') return code - 21;
  switch (code) {
    case ' ':
      return 0;
    case '.':
      return 37;
    case '!':
      return 38;
    case '?':
      return 39;
    default:
      core::Fail(core::kIllegalFunctionCall);
  }
}

void CaptureGlyphs() {
  // The new page pair also sets the text colour to 15, the value a glyph pixel is stored as.
  display::ChooseScreenPages(kScratchPage, kDisplayPage);
  GlyphTable& table = State().glyphTable;
  for (const char c : kCapturedCharacters) {
    display::SetTextCursor(1, 1);
    display::PrintText(core::CharFromCode(static_cast<unsigned char>(c)));
    auto& slot = table[GlyphSlot(static_cast<unsigned char>(c))];
    // Row by row from the top: a shadow lands on a pixel not yet visited, and a glyph pixel
    // there overwrites it when its turn comes. Column and row 8 read the empty next cells;
    // should anything be drawn there, its shadow would fall outside the slot and is dropped.
    for (int y = 0; y < kGlyphSize; ++y) {
      for (int x = 0; x < kGlyphSize; ++x) {
        const int16_t v = display::GetPixel(x, y);
        if (v == 0) continue;
        slot[x][y] = v;
        if (x + 1 < kGlyphSize && y + 1 < kGlyphSize)
          slot[x + 1][y + 1] = static_cast<int16_t>(v - 8);
      }
    }
  }
}

}  // namespace shell
