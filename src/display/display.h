#pragma once
// Display services: eight 320x200 pages of 16 colours kept as four bit planes, and the
// drawing operations everything else uses. All drawing goes to the ActivePage and clips to it.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "machine/pc/screen_format.h"

namespace display {

inline constexpr int kWidth = machine::kPageWidth;
inline constexpr int kHeight = machine::kPageHeight;
inline constexpr int kPageCount = 8;
inline constexpr int kPlaneCount = machine::kPlaneCount;
inline constexpr int kRowBytes = machine::kRowBytes;
inline constexpr int kPlaneBytes = machine::kPlaneBytes;    // bytes of a plane that hold pixels
inline constexpr int kPlaneStride = machine::kPlaneStride;  // a plane's bytes, spare included
inline constexpr int kNoColour = -1;       // "not given": the ForegroundColour is used

using ColourIndex = int;
using PageIndex = int;
using Plane = std::array<uint8_t, kPlaneBytes>;

struct Point {
  int16_t x = 0;
  int16_t y = 0;
  bool operator==(const Point&) const = default;
};

// A point given as reals: each rounded half-to-even; outside 16 bits is an Overflow failure.
Point RealPoint(double x, double y);

struct Page {
  std::array<std::array<uint8_t, kPlaneStride>, kPlaneCount> plane{};
  bool operator==(const Page&) const = default;
};

// The page's planes as the machine reads them.
machine::PlaneView PlaneViewOf(const Page& page);

enum class LineKind { Line, Box, FilledBox };

struct DisplayState {
  std::array<Page, kPageCount> pages{};
  bool modeEntered = false;
  PageIndex activePage = 0;
  PageIndex visualPage = 0;
  ColourIndex foregroundColour = 15;
  ColourIndex backgroundColour = 0;
  ColourIndex lastDrawColour = 15;  // where a shape macro's pen colour starts
  Point graphicsCursor{160, 100};
  int textRow = 1;
  int textColumn = 1;
  ColourIndex textColour = 15;
};

DisplayState& State();
void Reset();  // back to before the mode was entered (tests)

// --- Pages and colours -------------------------------------------------------------------
void ChooseScreenPages();  // no pages: enters the mode on first use, else does nothing
void ChooseScreenPages(PageIndex active, PageIndex visual);
void ClearPage();
void CopyPage(PageIndex source, PageIndex destination);
Plane ReadPagePlane(PageIndex page, int k);
void WritePagePlane(PageIndex page, int k, std::span<const uint8_t, kPlaneBytes> data);

// A colour argument: kNoColour means the ForegroundColour, others are taken modulo 256 with
// 16-255 drawing as 15; below -1 is an invalid argument.
ColourIndex ResolveColour(int colour);

// --- Points, lines and boxes -------------------------------------------------------------
void SetPixel(Point p, int colour = kNoColour);
int16_t GetPixel(int x, int y);  // -1 off the page
void DrawLine(Point a, Point b, int colour, std::optional<uint16_t> style, LineKind kind);

// --- Ellipses, fills, shape macros -------------------------------------------------------
void DrawEllipse(Point centre, float radius, int colour = kNoColour,
                 std::optional<float> aspect = std::nullopt);
void BoundaryFill(Point start, int fill = kNoColour, int border = kNoColour);
void RunShapeMacro(std::string_view text);

// --- Image blocks ------------------------------------------------------------------------
void GetBlock(Point a, Point b, std::span<int16_t> array);
void PutBlock(Point p, std::span<const int16_t> array);

// --- Text cells --------------------------------------------------------------------------
void SetTextColour(int colour);
void SetTextCursor(int row, int column);
void PrintText(std::string_view text);

// 8x8 glyphs of the PC character set, top row first, bit 7 the leftmost pixel.
using Glyph = std::array<uint8_t, 8>;
const std::array<Glyph, 256>& CellFont();

// --- Pixel access for the services themselves --------------------------------------------
inline Page& ActivePageData() { return State().pages[State().activePage]; }
inline bool OnPage(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
// Writes one on-page pixel of a page; the caller has checked the bounds.
inline void PutPixel(Page& page, int x, int y, ColourIndex colour) {
  const int byte = y * kRowBytes + (x >> 3);
  const uint8_t bit = static_cast<uint8_t>(0x80u >> (x & 7));
  for (int k = 0; k < kPlaneCount; ++k) {
    uint8_t& b = page.plane[k][byte];
    b = (colour >> k) & 1 ? (b | bit) : (b & ~bit);
  }
}
inline ColourIndex PixelAt(const Page& page, int x, int y) {
  const int byte = y * kRowBytes + (x >> 3);
  const int shift = 7 - (x & 7);
  int colour = 0;
  for (int k = 0; k < kPlaneCount; ++k) colour |= ((page.plane[k][byte] >> shift) & 1) << k;
  return colour;
}
// Paints pixels x0..x1 (on the page, x0 <= x1) of row y, a byte of each plane at a time.
void FillRun(Page& page, int y, int x0, int x1, ColourIndex colour);

// --- Row runs (row_runs.cpp): shapes painted row by row, many pixels at a time -------------
struct RowRun {
  int16_t x0, x1;  // on the page, x0 <= x1
};
// Paints runs[i] into row top + i for every run; the rows are on the page.
void FillRowRuns(Page& page, int top, std::span<const RowRun> runs, ColourIndex colour);
// Pixel x + i of row y is painted where bit 63 - i of `bits` is set; x is on the page, and
// the pixels so painted are on it too and at most 56 right of x.
struct RowBits {
  int16_t x, y;
  uint64_t bits;
};
// Paints the pixels of each row's bits.
void PaintRowBits(Page& page, std::span<const RowBits> rows, ColourIndex colour);

}  // namespace display
