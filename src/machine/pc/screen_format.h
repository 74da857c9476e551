#pragma once
// The video mode's memory: a 320x200 page of 16 colours as four bit planes, eight pixels a
// byte, the leftmost in the high bit. Every layer that reads or writes planes uses these.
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

// The four bit planes of the page being shown (kPlaneBytes each), owned by the display.
struct PlaneView {
  const uint8_t* plane[kPlaneCount] = {};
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
