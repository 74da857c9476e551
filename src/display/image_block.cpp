// Image blocks: a rectangle of the active page kept in plane form in a caller's word array.
//
// The block is a byte sequence laid over the words, each word little-endian: width, height,
// then for every row the four plane runs of ceil(w / 8) bytes, leftmost pixel in bit 7 of a
// run's first byte whatever the rectangle's position, bits past the width zero.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "core/failure.h"
#include "display/display.h"

namespace display {

namespace {

constexpr int kHeaderBytes = 4;
// The largest block: a whole page.
constexpr int kMaxBlockBytes = kHeaderBytes + kHeight * kPlaneCount * kRowBytes;

using BlockBytes = std::array<uint8_t, kMaxBlockBytes>;

int RunBytes(int w) { return (w + 7) / 8; }
long long BlockSize(long long w, long long h) {
  return kHeaderBytes + h * kPlaneCount * ((w + 7) / 8);
}

// Bytes <-> little-endian words. `count` is even: a block is always a whole number of words.
void StoreBytes(const uint8_t* bytes, int count, std::span<int16_t> words) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(words.data(), bytes, count);
  } else {
    for (int i = 0; i < count / 2; ++i)
      words[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
}

void LoadBytes(std::span<const int16_t> words, int count, uint8_t* bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes, words.data(), count);
  } else {
    for (int i = 0; i < count / 2; ++i) {
      const auto w = static_cast<uint16_t>(words[i]);
      bytes[2 * i] = static_cast<uint8_t>(w & 0xFF);
      bytes[2 * i + 1] = static_cast<uint8_t>(w >> 8);
    }
  }
}

// The page bits x..x+w-1 of one plane row, left-aligned into a run.
void ReadRun(const uint8_t* row, int x, int w, uint8_t* run) {
  const int first = x >> 3;
  const int shift = x & 7;
  const int n = RunBytes(w);
  for (int j = 0; j < n; ++j) {
    unsigned v = static_cast<unsigned>(row[first + j]) << shift;
    if (shift != 0 && first + j + 1 < kRowBytes) v |= row[first + j + 1] >> (8 - shift);
    run[j] = static_cast<uint8_t>(v);
  }
  if (w % 8 != 0) run[n - 1] &= static_cast<uint8_t>(0xFFu << (8 - w % 8));
}

// Writes a run into page bits x..x+w-1 of one plane row; the other bits of the edge bytes stay.
void WriteRun(uint8_t* row, int x, int w, const uint8_t* run) {
  const int first = x >> 3;
  const int last = (x + w - 1) >> 3;
  const int shift = x & 7;
  const int n = RunBytes(w);
  for (int b = first; b <= last; ++b) {
    const int j = b - first;
    unsigned v = 0;
    if (j < n) v |= run[j] >> shift;
    if (shift != 0 && j > 0) v |= static_cast<unsigned>(run[j - 1]) << (8 - shift);
    const int lo = std::max(x, 8 * b) - 8 * b;
    const int hi = std::min(x + w - 1, 8 * b + 7) - 8 * b;
    const auto mask = static_cast<uint8_t>((0xFFu >> lo) & (0xFFu << (7 - hi)));
    row[b] = static_cast<uint8_t>((row[b] & ~mask) | (v & mask));
  }
}

}  // namespace

void GetBlock(Point a, Point b, std::span<int16_t> array) {
  State().graphicsCursor = b;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int w = std::abs(b.x - a.x) + 1, h = std::abs(b.y - a.y) + 1;
  // Only rectangles on the page can be cut.
  if (x0 < 0 || y0 < 0 || x0 + w - 1 >= kWidth || y0 + h - 1 >= kHeight)
    core::Fail(core::kIllegalFunctionCall);
  const int size = static_cast<int>(BlockSize(w, h));
  if (static_cast<long long>(array.size()) * 2 < size) core::Fail(core::kIllegalFunctionCall);

  BlockBytes bytes;
  bytes[0] = static_cast<uint8_t>(w & 0xFF);
  bytes[1] = static_cast<uint8_t>(w >> 8);
  bytes[2] = static_cast<uint8_t>(h & 0xFF);
  bytes[3] = static_cast<uint8_t>(h >> 8);
  const Page& page = ActivePageData();
  const int n = RunBytes(w);
  uint8_t* out = bytes.data() + kHeaderBytes;
  for (int y = y0; y < y0 + h; ++y)
    for (int k = 0; k < kPlaneCount; ++k, out += n)
      ReadRun(page.plane[k].data() + y * kRowBytes, x0, w, out);
  StoreBytes(bytes.data(), size, array);
}

void PutBlock(Point p, std::span<const int16_t> array) {
  State().graphicsCursor = p;
  if (array.size() < kHeaderBytes / 2) core::Fail(core::kIllegalFunctionCall);
  const int w = static_cast<uint16_t>(array[0]);
  const int h = static_cast<uint16_t>(array[1]);
  const int x = p.x, y = p.y;
  if (x < 0 || y < 0 || x + w - 1 >= kWidth || y + h - 1 >= kHeight)
    core::Fail(core::kIllegalFunctionCall);
  // A header claiming more rows than the array holds is refused before anything is read.
  const int size = static_cast<int>(BlockSize(w, h));
  if (static_cast<long long>(array.size()) * 2 < size) core::Fail(core::kIllegalFunctionCall);
  if (w == 0 || h == 0) return;

  BlockBytes bytes;
  LoadBytes(array, size, bytes.data());
  Page& page = ActivePageData();
  MarkRows(page, y, y + h - 1);
  const int n = RunBytes(w);
  const uint8_t* in = bytes.data() + kHeaderBytes;
  for (int r = 0; r < h; ++r)
    for (int k = 0; k < kPlaneCount; ++k, in += n)
      WriteRun(page.plane[k].data() + (y + r) * kRowBytes, x, w, in);
}

}  // namespace display
