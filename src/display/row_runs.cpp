// Many pixels of a row painted at once: an eight-byte window of a plane's row takes a run or
// a pattern in one read and one write, runs too long for it go a byte at a time.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "display/display.h"

namespace display {

namespace {

constexpr int kWindowBytes = 8;
constexpr int kWindowPixels = 8 * kWindowBytes;

// The window holding a row's pixels from x on: it starts at x's byte, but never reaches past
// the row's last byte.
int WindowByte(int x) { return std::min(x >> 3, kRowBytes - kWindowBytes); }

// A window's pixels, bit 63 the first, as its bytes lie in memory.
constexpr uint64_t InMemoryOrder(uint64_t pixels) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(pixels);
  return pixels;
}

// The window's pixels from the nth on, and up to the nth, as they lie in memory.
struct Masks {
  std::array<uint64_t, kWindowPixels> from, to;
};
constexpr Masks MakeMasks() {
  Masks m{};
  for (int n = 0; n < kWindowPixels; ++n) {
    m.from[n] = InMemoryOrder(~0ull >> n);
    m.to[n] = InMemoryOrder(~0ull << (kWindowPixels - 1 - n));
  }
  return m;
}
constexpr Masks kMasks = MakeMasks();

// Paints the window's pixels in `mask` (in memory order) in every plane, in colour C: one
// instance for each colour, so that a plane takes a single operation.
template <ColourIndex C>
void PaintWindow(Page& page, int byte, uint64_t mask) {
  for (int k = 0; k < kPlaneCount; ++k) {
    uint8_t* at = page.plane[k].data() + byte;
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    word = (C >> k) & 1 ? word | mask : word & ~mask;
    std::memcpy(at, &word, sizeof word);
  }
}

template <ColourIndex C>
void FillRowRunsIn(Page& page, int top, std::span<const RowRun> runs) {
  for (size_t i = 0; i < runs.size(); ++i) {
    const int y = top + static_cast<int>(i);
    const int byte = WindowByte(runs[i].x0);
    const int from = runs[i].x0 - 8 * byte;
    const int to = runs[i].x1 - 8 * byte;
    if (to < kWindowPixels) [[likely]]
      PaintWindow<C>(page, y * kRowBytes + byte, kMasks.from[from] & kMasks.to[to]);
    else
      FillRun(page, y, runs[i].x0, runs[i].x1, C);
  }
}

template <ColourIndex C>
void PaintRowBitsIn(Page& page, std::span<const RowBits> rows) {
  for (const RowBits& r : rows) {
    // x's place in its window: in the first byte, or further in where the window is held
    // back from the row's end.
    const int byte = WindowByte(r.x);
    const int shift = r.x - 8 * byte;
    PaintWindow<C>(page, r.y * kRowBytes + byte, InMemoryOrder(r.bits >> shift));
  }
}

template <ColourIndex... C>
constexpr auto RunFillers(std::integer_sequence<ColourIndex, C...>) {
  return std::array{&FillRowRunsIn<C>...};
}
template <ColourIndex... C>
constexpr auto BitPainters(std::integer_sequence<ColourIndex, C...>) {
  return std::array{&PaintRowBitsIn<C>...};
}
constexpr auto kRunFillers = RunFillers(std::make_integer_sequence<ColourIndex, 16>());
constexpr auto kBitPainters = BitPainters(std::make_integer_sequence<ColourIndex, 16>());

}  // namespace

// Only the colour's four plane bits matter, as for every pixel.
void FillRowRuns(Page& page, int top, std::span<const RowRun> runs, ColourIndex colour) {
  MarkRows(page, top, top + static_cast<int>(runs.size()) - 1);
  kRunFillers[colour & 15](page, top, runs);
}

void PaintRowBits(Page& page, std::span<const RowBits> rows, ColourIndex colour) {
  for (const RowBits& row : rows) MarkRows(page, row.y, row.y);
  kBitPainters[colour & 15](page, rows);
}

}  // namespace display
