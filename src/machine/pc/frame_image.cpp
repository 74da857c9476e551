#include "machine/pc/frame_image.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUORTEL_HAVE_AVX2_PATH 1
#endif

namespace machine {

namespace {

// For each plane, a byte of that plane spread into eight colour-index bytes (leftmost pixel
// in the lowest byte), so four lookups OR-ed give the indices of eight pixels.
struct SpreadTables {
  uint64_t plane[4][256];
  SpreadTables() {
    for (int k = 0; k < kPlaneCount; ++k)
      for (int v = 0; v < 256; ++v) {
        uint64_t spread = 0;
        for (int i = 0; i < 8; ++i)
          if (v & (0x80 >> i)) spread |= uint64_t{1} << (8 * i + k);
        plane[k][v] = spread;
      }
  }
};

// Two colour indices (low nibble the left pixel) to two ARGB pixels at once.
struct PairTable {
  uint64_t pair[256];
  PairTable() {
    for (int v = 0; v < 256; ++v)
      pair[v] = kPaletteArgb[v & 15] | (uint64_t{kPaletteArgb[v >> 4]} << 32);
  }
};

const SpreadTables kSpread;
const PairTable kPairs;

// Each converts plane bytes from..to-1 (whole rows) into their pixels of the 320x200 `out`.
void ConvertPortable(const PlaneView& planes, int from, int to, uint32_t* out) {
  const uint8_t* p0 = planes.plane[0];
  const uint8_t* p1 = planes.plane[1];
  const uint8_t* p2 = planes.plane[2];
  const uint8_t* p3 = planes.plane[3];
  for (int i = from; i < to; ++i) {
    const uint64_t indices = kSpread.plane[0][p0[i]] | kSpread.plane[1][p1[i]] |
                             kSpread.plane[2][p2[i]] | kSpread.plane[3][p3[i]];
    // Pack neighbouring pixels' indices into one byte each: pixel 2j low, 2j+1 high.
    const uint64_t packed = indices | (indices >> 4);
    uint64_t quad[4];
    for (int j = 0; j < 4; ++j) quad[j] = kPairs.pair[(packed >> (16 * j)) & 0xFF];
    std::memcpy(out + 8 * i, quad, sizeof quad);
  }
}

#ifdef QUORTEL_HAVE_AVX2_PATH
// 32 pixels a step: each plane bit becomes a byte mask, the masks make colour indices, and
// the palette's channels are looked up sixteen indices at a time.
__attribute__((target("avx2"))) void ConvertAvx2(const PlaneView& planes, int from, int to,
                                                 uint32_t* out) {
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                          2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
  const __m256i bits = _mm256_set1_epi64x(0x0102040810204080LL);
  alignas(32) uint8_t channel[3][32];
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c)
      channel[c][i] = channel[c][i + 16] = static_cast<uint8_t>(kPaletteArgb[i] >> (8 * c));
  const __m256i blue = _mm256_load_si256(reinterpret_cast<const __m256i*>(channel[0]));
  const __m256i green = _mm256_load_si256(reinterpret_cast<const __m256i*>(channel[1]));
  const __m256i red = _mm256_load_si256(reinterpret_cast<const __m256i*>(channel[2]));
  const __m256i alpha = _mm256_set1_epi8(static_cast<char>(0xFF));

  for (int i = from; i < to; i += 4) {
    __m256i index = _mm256_setzero_si256();
    for (int k = 0; k < kPlaneCount; ++k) {
      int32_t four;
      std::memcpy(&four, planes.plane[k] + i, 4);
      const __m256i bytes = _mm256_shuffle_epi8(_mm256_set1_epi32(four), spread);
      const __m256i set = _mm256_cmpeq_epi8(_mm256_and_si256(bytes, bits), bits);
      index = _mm256_or_si256(index, _mm256_and_si256(set, _mm256_set1_epi8(char(1 << k))));
    }
    const __m256i b = _mm256_shuffle_epi8(blue, index);
    const __m256i g = _mm256_shuffle_epi8(green, index);
    const __m256i r = _mm256_shuffle_epi8(red, index);
    const __m256i bgLow = _mm256_unpacklo_epi8(b, g), bgHigh = _mm256_unpackhi_epi8(b, g);
    const __m256i raLow = _mm256_unpacklo_epi8(r, alpha), raHigh = _mm256_unpackhi_epi8(r, alpha);
    const __m256i p0 = _mm256_unpacklo_epi16(bgLow, raLow);    // pixels 0-3 | 16-19
    const __m256i p1 = _mm256_unpackhi_epi16(bgLow, raLow);    // 4-7 | 20-23
    const __m256i p2 = _mm256_unpacklo_epi16(bgHigh, raHigh);  // 8-11 | 24-27
    const __m256i p3 = _mm256_unpackhi_epi16(bgHigh, raHigh);  // 12-15 | 28-31
    __m256i* dst = reinterpret_cast<__m256i*>(out + 8 * i);
    _mm256_storeu_si256(dst + 0, _mm256_permute2x128_si256(p0, p1, 0x20));
    _mm256_storeu_si256(dst + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
    _mm256_storeu_si256(dst + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
    _mm256_storeu_si256(dst + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
  }
}

// 64 pixels a step: each plane's eight bytes are spread a byte to eight, tested against the
// bits into a mask of 64 pixels, the masks set the bits of 64 colour indices, and one permute a
// channel looks the palette up; the channels are interleaved into ARGB as in the 32-pixel one.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void ConvertAvx512(const PlaneView& planes,
                                                                          int from, int to,
                                                                          uint32_t* out) {
  alignas(64) uint8_t channel[3][64];
  alignas(64) uint8_t spreadBytes[64];
  for (int i = 0; i < 64; ++i) {
    for (int c = 0; c < 3; ++c)
      channel[c][i] = static_cast<uint8_t>(kPaletteArgb[i & 15] >> (8 * c));
    spreadBytes[i] = static_cast<uint8_t>(i / 8);
  }
  const __m512i blue = _mm512_load_si512(channel[0]);
  const __m512i green = _mm512_load_si512(channel[1]);
  const __m512i red = _mm512_load_si512(channel[2]);
  const __m512i alpha = _mm512_set1_epi8(static_cast<char>(0xFF));
  const __m512i spread = _mm512_load_si512(spreadBytes);
  const __m512i bits = _mm512_set1_epi64(0x0102040810204080LL);  // leftmost pixel first
  // The permutes and shuffles are the zero-masking forms with every lane kept: GCC 12 builds
  // the plain forms by merging into an undefined vector under an all-ones mask, then warns that
  // vector is uninitialised though no lane of it is ever taken. Same instructions.
  constexpr __mmask64 kEveryByte = ~__mmask64{0};
  constexpr __mmask8 kEveryLane = 0xFF;

  for (int i = from; i < to; i += 8) {
    __m512i index = _mm512_setzero_si512();
    for (int k = 0; k < kPlaneCount; ++k) {
      long long eight;
      std::memcpy(&eight, planes.plane[k] + i, 8);
      const __m512i bytes =
          _mm512_maskz_permutexvar_epi8(kEveryByte, spread, _mm512_set1_epi64(eight));
      const __mmask64 set = _mm512_test_epi8_mask(bytes, bits);
      index = _mm512_mask_add_epi8(index, set, index, _mm512_set1_epi8(static_cast<char>(1 << k)));
    }
    const __m512i b = _mm512_maskz_permutexvar_epi8(kEveryByte, index, blue);
    const __m512i g = _mm512_maskz_permutexvar_epi8(kEveryByte, index, green);
    const __m512i r = _mm512_maskz_permutexvar_epi8(kEveryByte, index, red);
    const __m512i bgLow = _mm512_unpacklo_epi8(b, g), bgHigh = _mm512_unpackhi_epi8(b, g);
    const __m512i raLow = _mm512_unpacklo_epi8(r, alpha), raHigh = _mm512_unpackhi_epi8(r, alpha);
    // Per 128-bit lane L (pixels 16L to 16L+15): p0 has 16L+0..3, p1 +4..7, p2 +8..11, p3 +12..15.
    const __m512i p0 = _mm512_unpacklo_epi16(bgLow, raLow);
    const __m512i p1 = _mm512_unpackhi_epi16(bgLow, raLow);
    const __m512i p2 = _mm512_unpacklo_epi16(bgHigh, raHigh);
    const __m512i p3 = _mm512_unpackhi_epi16(bgHigh, raHigh);
    // Gather lane L of p0..p3 into output vector L: lanes 0 and 1 (0x44), then 2 and 3 (0xEE), of
    // p0 with p1 and of p2 with p3; then the even (0x88) and the odd (0xDD) lanes of those pairs.
    const __m512i p01Low = _mm512_maskz_shuffle_i64x2(kEveryLane, p0, p1, 0x44);
    const __m512i p23Low = _mm512_maskz_shuffle_i64x2(kEveryLane, p2, p3, 0x44);
    const __m512i p01High = _mm512_maskz_shuffle_i64x2(kEveryLane, p0, p1, 0xEE);
    const __m512i p23High = _mm512_maskz_shuffle_i64x2(kEveryLane, p2, p3, 0xEE);
    __m512i* dst = reinterpret_cast<__m512i*>(out + 8 * i);
    _mm512_storeu_si512(dst + 0, _mm512_maskz_shuffle_i64x2(kEveryLane, p01Low, p23Low, 0x88));
    _mm512_storeu_si512(dst + 1, _mm512_maskz_shuffle_i64x2(kEveryLane, p01Low, p23Low, 0xDD));
    _mm512_storeu_si512(dst + 2, _mm512_maskz_shuffle_i64x2(kEveryLane, p01High, p23High, 0x88));
    _mm512_storeu_si512(dst + 3, _mm512_maskz_shuffle_i64x2(kEveryLane, p01High, p23High, 0xDD));
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has;
}
#endif

}  // namespace

void ConvertPlaneRowsToArgb(const PlaneView& planes, int first, int last, uint32_t* out) {
  // A row is 40 bytes: whole steps of every version.
  static_assert(kRowBytes % 8 == 0);
  const int from = first * kRowBytes;
  const int to = (last + 1) * kRowBytes;
#ifdef QUORTEL_HAVE_AVX2_PATH
  if (HasAvx512()) return ConvertAvx512(planes, from, to, out);
  if (HasAvx2()) return ConvertAvx2(planes, from, to, out);
#endif
  ConvertPortable(planes, from, to, out);
}

void ConvertPlanesToArgb(const PlaneView& planes, uint32_t* out) {
  ConvertPlaneRowsToArgb(planes, 0, kPageHeight - 1, out);
}

namespace testing_only {
std::vector<FrameConversion> FrameConversionsOnThisCpu() {
  std::vector<FrameConversion> all = {{"portable", [](const PlaneView& p, uint32_t* out) {
                                         ConvertPortable(p, 0, kPlaneBytes, out);
                                       }}};
#ifdef QUORTEL_HAVE_AVX2_PATH
  if (HasAvx2())
    all.push_back(
        {"avx2", [](const PlaneView& p, uint32_t* out) { ConvertAvx2(p, 0, kPlaneBytes, out); }});
  if (HasAvx512())
    all.push_back({"avx512", [](const PlaneView& p, uint32_t* out) {
                     ConvertAvx512(p, 0, kPlaneBytes, out);
                   }});
#endif
  return all;
}
}  // namespace testing_only

}  // namespace machine
