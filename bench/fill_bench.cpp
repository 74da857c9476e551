// Boundary fill against OpenCV's four-connected flood fill on the same pictures. Each
// iteration restores the picture first; only the fill itself is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#ifdef QUORTEL_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include "display/display.h"
#include "ratios.h"

namespace {

// Times BoundaryFill and cv::floodFill over the same three scenes. Prepare draws a scene on the
// saved page and notes which pixels are border; OurFill copies that page onto the work page before
// each fill, while OpenCvFill builds its image from the noted pixels. Both report only the seconds
// SecondsOf measures around the fill, and a count of filled pixels by which the two can be
// compared. This colour both stops our fill and is what it paints with.
constexpr int kBorder = 11;
constexpr display::PageIndex kWorkPage = 1;   // filled in every iteration, never shown
constexpr display::PageIndex kSavedPage = 2;  // the picture, copied onto the work page

struct Picture {
  display::Point start;
  std::vector<uint8_t> isBorder;  // one byte per pixel, row by row
};

enum class Scene { Blank, Cluttered, Comb };

// Draws the scene on the saved page and returns where the fill starts and which pixels stop it.
Picture Prepare(Scene scene) {
  display::Reset();
  display::ChooseScreenPages();
  display::ChooseScreenPages(kSavedPage, 0);
  display::ClearPage();
  Picture picture{{160, 100}, {}};
  if (scene == Scene::Cluttered) {
    // A page-filling ellipse around 200 small boxes: outlines of the border colour the fill
    // has to go round, and filled boxes of other colours it paints over.
    std::mt19937 random(2024);
    // Boxes start at x 40 to 279 and y 30 to 169 and reach at most 10 further, so they stay on the
    // page. The filled ones take colours 1 to 10, never the border's 11.
    for (int i = 0; i < 200; ++i) {
      const int16_t x = static_cast<int16_t>(40 + random() % 240);
      const int16_t y = static_cast<int16_t>(30 + random() % 140);
      const int16_t w = static_cast<int16_t>(2 + random() % 9);
      const int16_t h = static_cast<int16_t>(2 + random() % 9);
      const bool obstacle = i % 2 == 0;
      display::DrawLine({x, y}, {int16_t(x + w), int16_t(y + h)},
                        obstacle ? kBorder : static_cast<int>(1 + random() % 10), {},
                        obstacle ? display::LineKind::Box : display::LineKind::FilledBox);
    }
    // Drawn after the boxes, because a filled box painted over the outline would open a gap for
    // the fill to leak through: a corner at (40, 30) already lies just outside the ellipse. The
    // ratio makes it 99 high for a radius of 159.
    display::DrawEllipse({160, 100}, 159, kBorder, 99.0f / 159.0f);
    picture.start = {4, 100};  // inside the ellipse, left of every box
  } else if (scene == Scene::Comb) {
    // Walls on the odd columns start at row 1, so row 0 alone joins the 160 even columns. From the
    // bottom left the fill must climb one corridor and go down all the others: 160 x 200 pixels
    // and 160 above the walls, 32160 in all.
    for (int x = 1; x < display::kWidth; x += 2)
      display::DrawLine({int16_t(x), 1}, {int16_t(x), 199}, kBorder, {}, display::LineKind::Line);
    picture.start = {0, 199};
  }
  // Read while the saved page is still the one chosen, and once the scene is finished, so boxes
  // that overlap count as they ended up.
  picture.isBorder.resize(display::kWidth * display::kHeight);
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x)
      picture.isBorder[y * display::kWidth + x] = display::GetPixel(x, y) == kBorder;
  // From here on the fill and FilledPixels work on this page, and the saved one stays as drawn.
  display::ChooseScreenPages(kWorkPage, 0);
  return picture;
}

template <typename Call>
double SecondsOf(Call&& call) {
  const auto begin = std::chrono::steady_clock::now();
  call();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(end - begin).count();
}

// The fill leaves the border's own colour behind, so only the pixels noted beforehand tell a
// filled pixel from an outline.
int64_t FilledPixels(const Picture& picture) {
  int64_t count = 0;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x)
      count += !picture.isBorder[y * display::kWidth + x] && display::GetPixel(x, y) == kBorder;
  return count;
}

void OurFill(benchmark::State& state, Scene scene) {
  const Picture picture = Prepare(scene);
  for (auto _ : state) {
    // Without a fresh copy the start would already have the border colour from the iteration
    // before, and there would be nothing left to fill.
    display::CopyPage(kSavedPage, kWorkPage);
    state.SetIterationTime(SecondsOf([&] { display::BoundaryFill(picture.start, kBorder); }));
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = static_cast<double>(FilledPixels(picture));
}

#ifdef QUORTEL_HAVE_OPENCV
void OpenCvFill(benchmark::State& state, Scene scene) {
  const Picture picture = Prepare(scene);
  cv::Mat saved(display::kHeight, display::kWidth, CV_8UC1);
  // Every colour but the border becomes 0, so the filled boxes are open ground here too. With both
  // tolerances 0 the flood keeps to the zeros, and its 128 can be told from either value when
  // counted.
  for (int i = 0; i < display::kWidth * display::kHeight; ++i)
    saved.data[i] = picture.isBorder[i] ? 255 : 0;
  const cv::Point seed(picture.start.x, picture.start.y);
  cv::Mat work;
  for (auto _ : state) {
    saved.copyTo(work);
    state.SetIterationTime(SecondsOf([&] {
      cv::floodFill(work, seed, cv::Scalar(128), nullptr, cv::Scalar(0), cv::Scalar(0), 4);
    }));
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = static_cast<double>(cv::countNonZero(work == 128));
}
#else
// Keeps the comparison benchmarks registered under the same names in a build without OpenCV; they
// report an error instead of a time.
void OpenCvFill(benchmark::State& state, Scene) {
  for (auto _ : state) {
  }
  state.SkipWithError("built without OpenCV: no comparison");
}
#endif

void BM_FillBlank(benchmark::State& state) { OurFill(state, Scene::Blank); }
void BM_FillCluttered(benchmark::State& state) { OurFill(state, Scene::Cluttered); }
void BM_FillComb(benchmark::State& state) { OurFill(state, Scene::Comb); }
void BM_CvFloodFillBlank(benchmark::State& state) { OpenCvFill(state, Scene::Blank); }
void BM_CvFloodFillCluttered(benchmark::State& state) { OpenCvFill(state, Scene::Cluttered); }
void BM_CvFloodFillComb(benchmark::State& state) { OpenCvFill(state, Scene::Comb); }
// Manual time takes the seconds given to SetIterationTime, leaving out the page copy, and adds
// "/manual_time" to the benchmark's name; the ratios below must spell it so.
BENCHMARK(BM_FillBlank)->UseManualTime();
BENCHMARK(BM_CvFloodFillBlank)->UseManualTime();
BENCHMARK(BM_FillCluttered)->UseManualTime();
BENCHMARK(BM_CvFloodFillCluttered)->UseManualTime();
BENCHMARK(BM_FillComb)->UseManualTime();
BENCHMARK(BM_CvFloodFillComb)->UseManualTime();

const bool kRatios =
    bench::AddRatio("fill blank page / cv::floodFill", "BM_FillBlank/manual_time",
                    "BM_CvFloodFillBlank/manual_time", 0.5) &&
    bench::AddRatio("fill ellipse around 200 boxes / cv::floodFill", "BM_FillCluttered/manual_time",
                    "BM_CvFloodFillCluttered/manual_time", 1.0) &&
    bench::AddRatio("fill comb of 160 corridors / cv::floodFill", "BM_FillComb/manual_time",
                    "BM_CvFloodFillComb/manual_time", 0);

}  // namespace
