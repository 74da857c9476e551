#pragma once
// Display services: eight 320x200 pages of 16 colours kept as four bit planes, and the
// drawing operations everything else uses. All drawing goes to the ActivePage and clips to it.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "machine/machine.h"

namespace display {

inline constexpr int kWidth = machine::kPageWidth;
inline constexpr int kHeight = machine::kPageHeight;
inline constexpr int kPageCount = 8;
inline constexpr int kPlaneCount = machine::kPlaneCount;
inline constexpr int kRowBytes = machine::kRowBytes;
inline constexpr int kPlaneBytes = machine::kPlaneBytes;    // bytes of a plane that hold pixels
inline constexpr int kPlaneStride = machine::kPlaneStride;  // a plane's bytes, spare included
inline constexpr int kNoColour = -1;  // "not given": the ForegroundColour is used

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

// A plane's bytes in display memory, and after them a gap that belongs to no plane: planes
// 8192 bytes apart make a load wait for a store to another plane, as if 4 KB apart were the
// same address. The gap is never read or written.
inline constexpr int kPlaneGap = 64;
struct PlaneMemory : std::array<uint8_t, kPlaneStride> {
  bool operator==(const PlaneMemory& other) const {
    return static_cast<const std::array<uint8_t, kPlaneStride>&>(*this) == other;
  }
  std::array<uint8_t, kPlaneGap> gap{};
};
static_assert(sizeof(PlaneMemory) == kPlaneStride + kPlaneGap);

struct Page {
  std::array<PlaneMemory, kPlaneCount> plane{};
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
// Per page, the rows written since the host last took them, so it redraws only those. Kept
// apart from DisplayState: growing it moved the pages, and the ellipse drew a fifth slower.
std::array<machine::RowSet, kPageCount>& WrittenRows();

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
// Leaves the graphics cursor at `cursor` and `colour` (resolved) as the last drawn colour, as a
// line ending there leaves them: for a fast path that paints with the row calls below what
// DrawLine calls would have drawn.
void SetPen(Point cursor, ColourIndex colour);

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
// Notes rows first..last (clipped) of a page as written; a page that is none of the eight
// (a test's own) is not followed.
inline void MarkRows(const Page& page, int first, int last) {
  const auto at = reinterpret_cast<uintptr_t>(&page);
  const auto begin = reinterpret_cast<uintptr_t>(State().pages.data());
  if (at < begin || at >= begin + sizeof State().pages) return;
  WrittenRows()[(at - begin) / sizeof(Page)].AddRange(first, last);
}
inline void MarkAllRows(const Page& page) { MarkRows(page, 0, kHeight - 1); }
inline bool OnPage(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
// Sets the `bits` of byte `byte` of every plane to the colour's bit of that plane. All four
// bytes are read before any is written: a store to one plane followed by a load from the next
// one makes the load wait as if it depended on the store.
inline void PutPixelBits(Page& page, int byte, uint8_t bits, ColourIndex colour) {
  uint8_t old[kPlaneCount];
  for (int k = 0; k < kPlaneCount; ++k) old[k] = page.plane[k][byte];
  for (int k = 0; k < kPlaneCount; ++k) {
    const auto set = static_cast<uint8_t>(-((colour >> k) & 1));
    page.plane[k][byte] = static_cast<uint8_t>((old[k] & ~bits) | (set & bits));
  }
}
// Writes one on-page pixel of a page; the caller has checked the bounds.
inline void PutPixel(Page& page, int x, int y, ColourIndex colour) {
  PutPixelBits(page, y * kRowBytes + (x >> 3), static_cast<uint8_t>(0x80u >> (x & 7)), colour);
}
// Writes a whole page of colour numbers (0-15), row by row, over `page`.
inline void PutPageColours(Page& page, std::span<const uint8_t, kWidth * kHeight> colours) {
  MarkAllRows(page);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      PutPixel(page, x, y, colours[static_cast<size_t>(y) * kWidth + x]);
}
// The same for a colour known when compiled: each plane's byte is then one OR or one AND.
template <ColourIndex kColour>
inline void PutPixelBits(Page& page, int byte, uint8_t bits) {
  for (int k = 0; k < kPlaneCount; ++k) {
    if ((kColour >> k) & 1) {
      page.plane[k][byte] |= bits;
    } else {
      page.plane[k][byte] &= static_cast<uint8_t>(~bits);
    }
  }
}
// Calls f(std::integral_constant<ColourIndex, colour>{}) for colour 0-15, so a drawing loop is
// compiled once per colour.
template <typename F>
void WithColourConstant(ColourIndex colour, F&& f) {
  [&]<ColourIndex... kColours>(std::integer_sequence<ColourIndex, kColours...>) {
    (void)((colour == kColours ? (f(std::integral_constant<ColourIndex, kColours>{}), true)
                               : false) ||
           ...);
  }
  (std::make_integer_sequence<ColourIndex, 16>{});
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
