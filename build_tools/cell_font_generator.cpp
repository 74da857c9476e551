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

namespace {

using Glyph = std::array<uint8_t, 8>;

constexpr int kCell = 8;

// Code page 437: the Unicode character each code shows. Codes 1-31 and 127 are the graphic
// symbols the PC displays for them; code 0 is a blank cell.
constexpr std::array<char32_t, 256> kCodePage437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20-27
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28-2F
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30-37
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38-3F
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40-47
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48-4F
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50-57
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58-5F
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60-67
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68-6F
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70-77
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78-7F
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0-A7
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0-B7
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8-CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0-D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8-DF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0-E7
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8-EF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0-F7
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8-FF
};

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
  const char32_t character = kCodePage437[code];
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
