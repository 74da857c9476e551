#pragma once
// A row of a page as 64-pixel words, for the fills: they read a row's colours once into bits,
// find and mark whole runs with bit scans, and write the planes back in one pass at the end.
// Pixel x is bit 63 - x % 64 of word x / 64: the order of the plane bytes, so a word holds
// eight bytes of a plane at once.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "display/display.h"

namespace display::row_words {

constexpr int kRowWords = kWidth / 64;
static_assert(kWidth % 64 == 0 && kRowBytes == kRowWords * 8);
using RowWords = std::array<uint64_t, kRowWords>;
constexpr uint64_t kAll = ~uint64_t{0};

inline uint64_t LoadPlaneWord(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline uint64_t MostSignificantFirst(uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(word);
  return word;
}

// Pixels of word `offset / 8` of a row that have the colour: a byte of each plane at a time.
inline uint64_t ColourWord(const Page& page, int offset, ColourIndex colour) {
  uint64_t differs = 0;
  for (int k = 0; k < kPlaneCount; ++k) {
    const uint64_t want = (colour >> k) & 1 ? kAll : 0;
    differs |= LoadPlaneWord(page.plane[k].data() + offset) ^ want;
  }
  return MostSignificantFirst(~differs);
}

// Bits of the pixels from x % 64 on, and up to x % 64, within x's word.
inline uint64_t FromPixel(int x) { return kAll >> (x & 63); }
inline uint64_t UpToPixel(int x) { return kAll << (63 - (x & 63)); }

// Bits of pixels a to b that fall in word w.
inline uint64_t RangeInWord(int w, int a, int b) {
  const uint64_t from = a > (w << 6) ? FromPixel(a) : kAll;
  const uint64_t upTo = b < (w << 6) + 63 ? UpToPixel(b) : kAll;
  return from & upTo;
}

// The scans look for set bits, or for clear ones with flip = kAll.

// The first pixel in [x, limit] (limit on the page) whose bit is set, or -1.
inline int FirstSet(const RowWords& bits, int x, int limit, uint64_t flip = 0) {
  if (x > limit) return -1;
  int w = x >> 6;
  uint64_t v = (bits[w] ^ flip) & FromPixel(x);
  const int lastWord = limit >> 6;
  for (;;) {
    if (v) {
      const int p = (w << 6) + std::countl_zero(v);
      return p <= limit ? p : -1;
    }
    if (++w > lastWord) return -1;
    v = bits[w] ^ flip;
  }
}

// The first pixel from x on whose bit is set, or kWidth.
inline int NextSet(const RowWords& bits, int x, uint64_t flip = 0) {
  const int p = x < kWidth ? FirstSet(bits, x, kWidth - 1, flip) : -1;
  return p < 0 ? kWidth : p;
}

// The last pixel up to x whose bit is set, or -1.
inline int PreviousSet(const RowWords& bits, int x, uint64_t flip = 0) {
  if (x < 0) return -1;
  int w = x >> 6;
  uint64_t v = (bits[w] ^ flip) & UpToPixel(x);
  for (;;) {
    if (v) return (w << 6) + 63 - std::countr_zero(v);
    if (--w < 0) return -1;
    v = bits[w] ^ flip;
  }
}

// Writes `colour` into every pixel whose bit is set in `painted`, for the rows marked in
// `read`. Plane by plane: the planes lie 8 KB apart, and a load just after a store to the same
// offset of another plane stalls as if it depended on it.
inline void WritePainted(Page& page, ColourIndex colour,
                         const std::array<RowWords, kHeight>& painted,
                         const std::array<bool, kHeight>& read) {
  for (int y = 0; y < kHeight; ++y)
    if (read[y]) MarkRows(page, y, y);
  for (int k = 0; k < kPlaneCount; ++k) {
    const uint64_t set = (colour >> k) & 1 ? kAll : 0;
    for (int y = 0; y < kHeight; ++y) {
      if (!read[y]) continue;
      uint8_t* bytes = page.plane[k].data() + y * kRowBytes;
      for (int w = 0; w < kRowWords; ++w, bytes += 8) {
        const uint64_t mask = MostSignificantFirst(painted[y][w]);
        const uint64_t word = (LoadPlaneWord(bytes) & ~mask) | (set & mask);
        std::memcpy(bytes, &word, sizeof word);
      }
    }
  }
}

}  // namespace display::row_words
