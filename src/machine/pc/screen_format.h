#pragma once
// The video mode's memory: a 320x200 page of 16 colours as four bit planes, eight pixels a
// byte, the leftmost in the high bit. Every layer that reads or writes planes uses these.
#include <array>
#include <cstdint>
#include <cstring>

namespace machine {

inline constexpr int kPageWidth = 320;
inline constexpr int kPageHeight = 200;
inline constexpr int kPlaneCount = 4;
inline constexpr int kRowBytes = kPageWidth / 8;
inline constexpr int kPlaneBytes = kRowBytes * kPageHeight;  // the bytes that hold pixels
// A plane's bytes in display memory, the spare after the pixels included.
inline constexpr int kPlaneStride = 8192;
static_assert(kPageWidth % 8 == 0 && kPlaneBytes == 8000 && kPlaneBytes <= kPlaneStride);

// A set of a page's rows, a bit each.
class RowSet {
 public:
  bool Has(int y) const { return (word_[y >> 6] >> (y & 63)) & 1; }
  bool Empty() const { return (word_[0] | word_[1] | word_[2] | word_[3]) == 0; }
  void Add(int y) { word_[y >> 6] |= uint64_t{1} << (y & 63); }
  // Rows first..last, clipped to the page.
  void AddRange(int first, int last) {
    if (first < 0) first = 0;
    if (last > kPageHeight - 1) last = kPageHeight - 1;
    for (int w = first >> 6; first <= last && w <= last >> 6; ++w) {
      uint64_t mask = ~uint64_t{0};
      if (w == first >> 6) mask &= ~uint64_t{0} << (first & 63);
      if (w == last >> 6) mask &= ~uint64_t{0} >> (63 - (last & 63));
      word_[w] |= mask;
    }
  }
  void AddAll() { AddRange(0, kPageHeight - 1); }
  void Clear() { word_ = {}; }
  bool operator==(const RowSet&) const = default;
  // Calls f(first, last) for each run of rows in the set, top to bottom.
  template <typename F>
  void ForEachRun(F&& f) const {
    for (int y = 0; y < kPageHeight;) {
      if (!Has(y)) {
        ++y;
        continue;
      }
      const int first = y;
      while (y < kPageHeight && Has(y)) ++y;
      f(first, y - 1);
    }
  }

 private:
  std::array<uint64_t, (kPageHeight + 63) / 64> word_{};
};

// The four bit planes of the page being shown (kPlaneBytes each), owned by the display.
struct PlaneView {
  const uint8_t* plane[kPlaneCount] = {};
  // The rows the display wrote since the host last took them (the host clears the set when it
  // does); nullptr: any row may have changed.
  RowSet* written = nullptr;
};

// The colour of pixel (x, y) of a plane view or of planes laid one after another.
inline int PlanePixel(const PlaneView& planes, int x, int y) {
  const int byte = y * kRowBytes + x / 8;
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int k = 0; k < kPlaneCount; ++k) colour |= ((planes.plane[k][byte] >> bit) & 1) << k;
  return colour;
}
inline PlaneView PlanesInOrder(const uint8_t* first) {
  PlaneView view;
  for (int k = 0; k < kPlaneCount; ++k) view.plane[k] = first + k * kPlaneBytes;
  return view;
}
// Copies a view's planes one after another, plane 0 first, as PlanesInOrder reads them.
inline void CopyPlanesInOrder(const PlaneView& planes, uint8_t* first) {
  for (int k = 0; k < kPlaneCount; ++k) {
    std::memcpy(first + k * kPlaneBytes, planes.plane[k], kPlaneBytes);
  }
}

}  // namespace machine
