#pragma once
// The application shell: its four settings and the captured glyphs, and the routines that
// build the main screen and show the settings on it. Positions are in shell/layout.h.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/text.h"
#include "shell/layout.h"

namespace shell {

inline constexpr int kGlyphSlotCount = 40;
inline constexpr int kGlyphSize = 9;  // an 8x8 character and its shadow one pixel lower right

// Indexed [slot][x][y]: 15 a glyph pixel, 7 its shadow, 0 nothing.
using GlyphTable =
    std::array<std::array<std::array<int16_t, kGlyphSize>, kGlyphSize>, kGlyphSlotCount>;

struct ShellState {
  int16_t currentColour = 0;  // CurrentColour, 0-15
  int16_t penSize = 0;        // PenSize, 0-5
  int16_t brushShape = 0;     // BrushShape, 1-12; 0 only until the first status refresh
  core::Text pictureName;     // PictureName, up to seven characters
  GlyphTable glyphTable{};    // GlyphTable, filled once at start-up
};

ShellState& State();
void Reset();  // back to the start of a run (tests)

inline constexpr std::string_view kPictureExtension = ".GRA";

// --- Glyph table -------------------------------------------------------------------------
// Slot of a character code: space 0, "A"-"Z" 1-26, "0"-"9" 27-36, "." 37, "!" 38, "?" 39.
// Any other code is an invalid argument.
int GlyphSlot(int code);
// Prints each character on page 7 while page 0 stays shown and records what it reads back.
void CaptureGlyphs();

// --- Main screen -------------------------------------------------------------------------
// The top and left edges in c1, the bottom and right in c2; corners (x1, y0) and (x0, y1)
// keep what is under them.
void DrawBevel(const ButtonBox& box, int c1, int c2);
inline constexpr int kBevelLight = 15;
inline constexpr int kBevelShade = 8;

// Draws the main screen on page 7, copies it to page 0 and builds the message page on
// page 2, which it leaves active.
void DrawMainScreen();

// Shows the settings on page 0: colour well, pen-size and brush-shape marks, picture name.
void RefreshStatusPanel();

}  // namespace shell
