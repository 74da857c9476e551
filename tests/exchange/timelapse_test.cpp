// The time-lapse: which steps become frames and for how long, and the GIF read back through
// giflib frame by frame, also of a long history in the middle of being thinned.
#include "exchange/timelapse.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

#include "exchange/gif.h"
#include "gif_frames.h"
#include "machine/pc/screen_format.h"
#include "temp_folder.h"

namespace {

// The picture of step n: white with a band of colour n % 15 over 20 rows from row n % 180, and
// a tag of n. Large steps, so that a thinning pass takes several.
pictures::Planes Step(uint32_t n) {
  pictures::Planes planes;
  for (auto& plane : planes) plane.fill(0xFF);
  const int top = static_cast<int>(n % 180);
  for (int k = 0; k < 4; ++k)
    for (int b = top * 40; b < (top + 20) * 40; ++b)
      planes[k][b] = ((n % 15) >> k) & 1 ? 0xFF : 0x00;
  for (int k = 0; k < 4; ++k) planes[k][7999] = static_cast<uint8_t>(n >> (2 * k));
  return planes;
}

std::vector<uint8_t> Indices(const pictures::Planes& planes) {
  machine::PlaneView view;
  for (int k = 0; k < 4; ++k) view.plane[k] = planes[k].data();
  std::vector<uint8_t> out(320 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      out[y * 320 + x] = static_cast<uint8_t>(machine::PlanePixel(view, x, y));
  return out;
}

GifFrames Decoded(const std::vector<uint8_t>& gif) {
  const ScopedTempFolder folder("quortel-gif");
  const std::string path = (folder.Path() / "t.gif").string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
  return ReadGifFrames(path);
}

}  // namespace

TEST(TimelapseTest, FramesFitTheSecondsAndHoldTheLast) {
  struct Case {
    size_t steps;
    int seconds;
    size_t frames;
  };
  const Case cases[] = {{1, 10, 1},      {2, 10, 2},       {5, 3, 5},
                        {1000, 10, 501}, {1000, 60, 1000}, {7, 1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.steps) + " steps in " + std::to_string(c.seconds) + " s");
    const std::vector<exchange::TimelapseFrame> frames =
        exchange::TimelapseFrames(c.steps, c.seconds);
    ASSERT_EQ(frames.size(), c.frames);
    EXPECT_EQ(frames.back().step, c.steps - 1);
    EXPECT_EQ(frames.back().centiseconds, exchange::kHeldCentiseconds);
    int before = 0;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
      EXPECT_GE(frames[i].centiseconds, exchange::kShortestFrameCentiseconds);
      if (i > 0) {
        EXPECT_GT(frames[i].step, frames[i - 1].step);
      }
      before += frames[i].centiseconds;
    }
    EXPECT_EQ(before, c.steps > 1 ? c.seconds * 100 : 0);
  }
}

// Each frame is the step it stands for, the last the newest picture, also while the oldest
// steps are being thinned; a white picture with no steps is one white frame.
TEST(TimelapseTest, EachFrameIsItsStep) {
  pictures::History history;
  history.SetBound(256 * 1024, 16384);  // small, so that thinning is under way
  // Every so often, while a pass is under way too: as many steps as are shown.
  for (uint32_t n = 1; n <= 400; ++n) {
    history.Add(Step(n));
    if (n % 7 != 0) continue;
    size_t visited = 0;
    history.ForEachStep([&](const pictures::Planes&) { ++visited; });
    ASSERT_EQ(history.Steps(), visited) << "after step " << n;
  }
  std::vector<std::vector<uint8_t>> steps;
  history.ForEachStep([&](const pictures::Planes& p) { steps.push_back(Indices(p)); });
  ASSERT_LT(steps.size(), 400u);

  const GifFrames gif = Decoded(exchange::TimelapseGif(history, 0, 60));
  ASSERT_EQ(gif.width, 320);
  ASSERT_EQ(gif.height, 200);
  EXPECT_EQ(gif.frames, steps);
  ASSERT_FALSE(gif.frames.empty());
  EXPECT_EQ(gif.frames.back(), Indices(history.Newest()));

  const GifFrames white = Decoded(exchange::TimelapseGif(pictures::History(), 2, 10));
  ASSERT_EQ(white.frames.size(), 1u);
  EXPECT_EQ(white.width, 640);
  EXPECT_EQ(white.frames[0], std::vector<uint8_t>(640 * 480, 15));
  EXPECT_EQ(white.centiseconds, std::vector<int>{exchange::kHeldCentiseconds});
}

// LZW past its 4096 codes (a clear code mid-image) and frames whose box is a single pixel.
TEST(TimelapseTest, LongCodesAndUnchangedFramesDecode) {
  std::vector<uint8_t> noise(320 * 200);
  uint32_t state = 1;
  for (uint8_t& p : noise) p = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 28);
  exchange::GifEncoder encoder(320, 200);
  encoder.AddFrame(noise, 5);
  encoder.AddFrame(noise, 7);
  std::vector<uint8_t> changed = noise;
  changed[320 * 199 + 319] ^= 1;
  encoder.AddFrame(changed, 9);
  const GifFrames gif = Decoded(encoder.Finish());
  EXPECT_EQ(gif.frames, (std::vector<std::vector<uint8_t>>{noise, noise, changed}));
  EXPECT_EQ(gif.centiseconds, (std::vector<int>{5, 7, 9}));
}
