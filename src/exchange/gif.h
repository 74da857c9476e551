#pragma once
// Animated GIFs in the 16 colours, encoded here rather than through giflib: the web app makes
// the same files, and giflib is not there for it. Each frame after the first keeps only the
// box that changed, laid over the frame before; the animation loops.
#include <cstdint>
#include <span>
#include <vector>

namespace exchange {

class GifEncoder {
 public:
  // An animation of width x height pixels (1-65535) in the palette's colours.
  GifEncoder(int width, int height);
  // A frame of width x height palette indices (0-15), row by row, shown for `centiseconds`
  // (0-65535) before the next.
  void AddFrame(std::span<const uint8_t> indices, int centiseconds);
  // The whole file; the encoder is done then.
  std::vector<uint8_t> Finish();

 private:
  int width_;
  int height_;
  std::vector<uint8_t> out_;
  std::vector<uint8_t> last_;  // the frame before, as the viewer shows it
};

// The LZW code stream of GIF image data for `indices` (each below 2^minimumCodeSize), in the
// file's sub-blocks, beginning with the minimum code size and ending with the empty block.
void AppendGifImageData(std::span<const uint8_t> indices, int minimumCodeSize,
                        std::vector<uint8_t>& out);

}  // namespace exchange
