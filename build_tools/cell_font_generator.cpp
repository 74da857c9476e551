// Rasterises the 8x8 cell font of the PC character set from a TrueType file at build time and
// writes it as a C++ table: quortel-cell-font-generator <font.ttf> <output.cpp>.
//
// Each code 0-255 is looked up through the code page 437 table below, rendered monochrome at
// 8 pixels per em and placed in its cell by the glyph's top edge against the font's ascender,
// so the baseline sits where the font puts it. Pixels outside the 8x8 cell are dropped. The
// output is checked against two known glyphs before it is written, so a wrong font or a
// FreeType that places rows differently stops the build instead of giving odd letters.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/cp437.h"

namespace {

using Glyph = std::array<uint8_t, 8>;

constexpr int kCell = 8;

constexpr Glyph kExpectedA = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
constexpr Glyph kExpectedFullBlock = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "quortel-cell-font-generator: %s\n", message.c_str());
  std::exit(1);
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string GlyphText(const Glyph& glyph) {
  std::string text;
  for (uint8_t row : glyph) text += (text.empty() ? "" : " ") + Hex(row, 2);
  return text;
}

// The cell of one code: the rendered bitmap shifted so that its top row lands `ascender -
// bitmap_top` rows below the cell's top and its left column `bitmap_left` pixels in.
Glyph RenderCell(FT_Face face, int code, int ascender) {
  Glyph cell{};
  const char32_t character = core::kCp437ToUnicode[code];
  if (character == 0) return cell;
  const FT_UInt index = FT_Get_Char_Index(face, character);
  if (index == 0)
    Die("the font has no glyph for code " + std::to_string(code) + " (U+" + Hex(character, 4) +
        "); use Px_IBM_CGA.ttf from the Debian package fonts-pc");
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
    Die("FreeType could not render code " + std::to_string(code));
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
    Die("FreeType could not render code " + std::to_string(code));
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
    Die("code " + std::to_string(code) + " did not render as a monochrome bitmap");

  const int top = ascender - slot->bitmap_top;
  const int left = slot->bitmap_left;
  const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  for (int r = 0; r < static_cast<int>(bitmap.rows); ++r) {
    const int y = top + r;
    if (y < 0 || y >= kCell) continue;
    // A negative pitch stores the bottom row first.
    const int stored = bitmap.pitch < 0 ? static_cast<int>(bitmap.rows) - 1 - r : r;
    const unsigned char* bits = bitmap.buffer + static_cast<long>(stored) * pitch;
    for (int c = 0; c < static_cast<int>(bitmap.width); ++c) {
      const int x = left + c;
      if (x < 0 || x >= kCell) continue;
      if (bits[c >> 3] & (0x80u >> (c & 7))) cell[y] |= static_cast<uint8_t>(0x80u >> x);
    }
  }
  return cell;
}

void Check(const std::array<Glyph, 256>& font, int code, const Glyph& expected, const char* name) {
  if (font[code] != expected)
    Die(std::string("the ") + name + " (code " + std::to_string(code) + ") came out as " +
        GlyphText(font[code]) + " instead of " + GlyphText(expected) +
        "; the font is not the 8x8 PC font of the Debian package fonts-pc, or rows are misplaced");
}

std::string SourceText(const std::array<Glyph, 256>& font, const char* fontPath) {
  std::string out;
  out += "// Generated at build time by quortel-cell-font-generator from\n// ";
  out += fontPath;
  out += " (Debian package fonts-pc). Do not edit.\n";
  out += "#include \"display/display.h\"\n\nnamespace display {\n\nnamespace {\n\n";
  out += "constexpr std::array<Glyph, 256> kCellFont = {{\n";
  for (int code = 0; code < 256; ++code) {
    out += "    {{";
    for (int row = 0; row < kCell; ++row) {
      out += "0x" + Hex(font[code][row], 2);
      if (row + 1 < kCell) out += ", ";
    }
    out += "}},  // " + Hex(code, 2) + "\n";
  }
  out += "}};\n\n}  // namespace\n\n";
  out += "const std::array<Glyph, 256>& CellFont() { return kCellFont; }\n\n";
  out += "}  // namespace display\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Die("usage: quortel-cell-font-generator <font.ttf> <output.cpp>");
  const char* fontPath = argv[1];
  const char* outputPath = argv[2];

  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) Die("FreeType could not be initialised");
  FT_Face face = nullptr;
  if (FT_New_Face(library, fontPath, 0, &face) != 0)
    Die(std::string("cannot load the font ") + fontPath +
        "; install the Debian package fonts-pc (it provides /usr/share/fonts/pc/Px_IBM_CGA.ttf)");
  if (FT_Set_Pixel_Sizes(face, 0, kCell) != 0)
    Die(std::string("cannot set ") + fontPath + " to 8 pixels per em");
  // 26.6 fixed point, rounded to whole pixels: the row of the baseline below the cell's top.
  const int ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);

  std::array<Glyph, 256> font{};
  for (int code = 0; code < 256; ++code) font[code] = RenderCell(face, code, ascender);
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  Check(font, 'A', kExpectedA, "letter A");
  Check(font, 219, kExpectedFullBlock, "full block");

  const std::string text = SourceText(font, fontPath);
  FILE* file = std::fopen(outputPath, "wb");
  if (file == nullptr) Die(std::string("cannot create ") + outputPath);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) {
    std::remove(outputPath);
    Die(std::string("cannot write ") + outputPath);
  }
  return 0;
}
