/*
 * Builds an animated GIF in memory with its own LZW compressor. The constructor writes the header,
 * palette and loop block, AddFrame appends one timed image per call, and Finish adds the trailer
 * and gives the buffer away, so they must run in that order. AddFrame compares each picture with
 * the one before and hands only the changed box to AppendGifImageData, whose codes CodeWriter
 * packs into length-prefixed blocks.
 */
#include "exchange/gif.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "core/failure.h"
#include "exchange/page_image.h"

namespace exchange {

namespace {

constexpr int kColourBits = 4;  // 16 colours
constexpr int kLongestCode = 12;
constexpr int kCodes = 1 << kLongestCode;
constexpr int kSubBlock = 255;

// Low byte first, as GIF stores its 16-bit numbers: 320 (0x0140) goes out as 0x40, 0x01.
void PutWord(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Codes, least significant bit first, into sub-blocks of at most 255 bytes.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Put(int code, int width) {
    // Fewer than 8 bits wait between calls, so a code of up to 12 more fits the 32 bits easily. At
    // width 5, code 16 and then code 3 make 16 | 3 << 5 = 112 over 10 bits: byte 0x70 goes out and
    // 2 bits wait.
    bits_ |= static_cast<uint32_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      Byte(static_cast<uint8_t>(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  void End() {
    if (count_ > 0) Byte(static_cast<uint8_t>(bits_));
    Flush();
    out_.push_back(0);
  }

 private:
  void Byte(uint8_t b) {
    block_[size_++] = b;
    if (size_ == kSubBlock) Flush();
  }
  void Flush() {
    // A block of length zero ends the image data, so an empty one must not be written here; End
    // adds the only one.
    if (size_ == 0) return;
    out_.push_back(static_cast<uint8_t>(size_));
    out_.insert(out_.end(), block_.begin(), block_.begin() + size_);
    size_ = 0;
  }
  std::vector<uint8_t>& out_;
  std::array<uint8_t, kSubBlock> block_{};
  int size_ = 0;
  uint32_t bits_ = 0;
  int count_ = 0;
};

}  // namespace

void AppendGifImageData(std::span<const uint8_t> indices, int minimumCodeSize,
                        std::vector<uint8_t>& out) {
  const int symbols = 1 << minimumCodeSize;
  const int clear = symbols, end = symbols + 1;
  out.push_back(static_cast<uint8_t>(minimumCodeSize));
  CodeWriter writer(out);
  // The code a string's code and one more symbol make; 0 for none (no string's code is 0 but
  // a single symbol's, and those are never made).
  const auto next = std::make_unique<uint16_t[]>(static_cast<size_t>(kCodes) * symbols);
  int width = minimumCodeSize + 1;
  int free = end + 1;
  const auto reset = [&] {
    std::memset(next.get(), 0, sizeof(uint16_t) * static_cast<size_t>(kCodes) * symbols);
    width = minimumCodeSize + 1;
    free = end + 1;
  };
  writer.Put(clear, width);
  if (!indices.empty()) {
    int string = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
      const uint8_t symbol = indices[i];
      // Each string code has a row of `symbols` entries, so a symbol must be below `symbols` to
      // stay in its row. Being a reference, `longer` also stores the new code in the table further
      // down.
      uint16_t& longer = next[static_cast<size_t>(string) * symbols + symbol];
      if (longer != 0) {
        string = longer;
        continue;
      }
      writer.Put(string, width);
      // With 4-bit symbols the first free code is 18 and the width 5; handing out code 32 takes
      // `free` to 33, past 32, and the width to 6. The last code handed out is 4095.
      if (free < kCodes) {
        longer = static_cast<uint16_t>(free++);
        // The reader's table lags one code behind: it widens once `free` passes a power of 2.
        if (free > (1 << width) && width < kLongestCode) ++width;
      } else {
        // The clear code must go out before reset() narrows the width, since the reader still
        // expects 12 bits for it.
        writer.Put(clear, width);
        reset();
      }
      string = symbol;
    }
    writer.Put(string, width);
  }
  writer.Put(end, width);
  writer.End();
}

GifEncoder::GifEncoder(int width, int height) : width_(width), height_(height) {
  if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
    core::Fail(core::kIllegalFunctionCall);
  const std::string_view head = "GIF89a";
  out_.assign(head.begin(), head.end());
  PutWord(out_, width);
  PutWord(out_, height);
  // 0x80 | 3 << 4 | 3 = 0xB3. The low 3 means 2^(3 + 1) = 16 entries, so exactly 48 palette bytes
  // must follow the header.
  out_.push_back(0x80 | (kColourBits - 1) << 4 | (kColourBits - 1));  // a 16-colour table
  out_.push_back(0);                                                  // background colour
  out_.push_back(0);                                                  // square pixels
  for (const uint8_t c : PaletteRgb()) out_.push_back(c);
  // Loops for ever.
  const uint8_t loop[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                          'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
  out_.insert(out_.end(), std::begin(loop), std::end(loop));
}

void GifEncoder::AddFrame(std::span<const uint8_t> indices, int centiseconds) {
  const auto w = static_cast<size_t>(width_);
  if (indices.size() != w * static_cast<size_t>(height_) || centiseconds < 0 ||
      centiseconds > 0xFFFF)
    core::Fail(core::kIllegalFunctionCall);
  // The box that changed; the whole frame for the first, one pixel for none (a frame still
  // needs an image to hold its time).
  int top = 0, bottom = height_ - 1, left = 0, right = width_ - 1;
  if (!last_.empty()) {
    const auto row = [&](int y) { return indices.data() + y * w; };
    const auto same = [&](int y) { return std::memcmp(row(y), last_.data() + y * w, w) == 0; };
    while (top < height_ && same(top)) ++top;
    // No row differs. In the other branch row `top` does, and that is what stops the scan for
    // `bottom` without a bounds check.
    if (top == height_) {
      top = bottom = left = right = 0;
    } else {
      while (same(bottom)) --bottom;
      // The box starts inside out and each row can only widen it. After a row that differs at
      // columns 2 and 5 it is 2-5; a later row differing at 4 alone stops its scans at those edges
      // and changes nothing.
      left = width_;
      right = -1;
      for (int y = top; y <= bottom; ++y) {
        const uint8_t* a = row(y);
        const uint8_t* b = last_.data() + y * w;
        int l = 0;
        while (l < left && a[l] == b[l]) ++l;
        left = std::min(left, l);
        int r = width_ - 1;
        while (r > right && a[r] == b[r]) --r;
        right = std::max(right, r);
      }
    }
  }
  const uint8_t control[] = {0x21,
                             0xF9,
                             4,
                             1 << 2,  // kept under the next frame
                             static_cast<uint8_t>(centiseconds & 0xFF),
                             static_cast<uint8_t>(centiseconds >> 8),
                             0,
                             0};
  out_.insert(out_.end(), std::begin(control), std::end(control));
  out_.push_back(0x2C);
  PutWord(out_, left);
  PutWord(out_, top);
  PutWord(out_, right - left + 1);
  PutWord(out_, bottom - top + 1);
  out_.push_back(0);  // no table of its own, not interlaced
  std::vector<uint8_t> box;
  box.reserve(static_cast<size_t>(right - left + 1) * (bottom - top + 1));
  for (int y = top; y <= bottom; ++y)
    box.insert(box.end(), indices.begin() + y * w + left, indices.begin() + y * w + right + 1);
  AppendGifImageData(box, kColourBits, out_);
  // The whole picture is kept rather than the box, because the next frame is compared with
  // everything on view.
  last_.assign(indices.begin(), indices.end());
}

std::vector<uint8_t> GifEncoder::Finish() {
  out_.push_back(0x3B);
  // A member is not moved by a plain return, so the move is spelled out; the encoder has no file
  // left after it.
  return std::move(out_);
}

}  // namespace exchange
