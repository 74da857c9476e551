// A picture's history: what a settle pays to keep a step, beside the copy of the picture page
// the settle makes anyway; and a time-lapse of 1000 steps, with our GIF encoder beside giflib's
// on the same frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "display/display.h"
#include "exchange/gif.h"
#include "exchange/page_image.h"
#include "exchange/timelapse.h"
#include "pictures/history.h"
#include "ratios.h"

#ifdef QUORTEL_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace {

constexpr int kSteps = 1000;

// Pictures as a child's strokes leave them, one after another: a short thick line each, in
// one of the 16 colours, somewhere on the page.
const std::vector<pictures::Planes>& Strokes() {
  static const std::vector<pictures::Planes> strokes = [] {
    display::Reset();
    display::ChooseScreenPages(5, 5);
    display::ClearPage();
    display::DrawLine({0, 0}, {319, 199}, 15, std::nullopt, display::LineKind::FilledBox);
    std::mt19937 random(11);
    std::vector<pictures::Planes> out;
    for (int i = 0; i < kSteps; ++i) {
      const int x = static_cast<int>(random() % 300), y = static_cast<int>(random() % 180);
      const int dx = static_cast<int>(random() % 41) - 20,
                dy = static_cast<int>(random() % 41) - 20;
      const int colour = static_cast<int>(random() % 16);
      for (int t = 0; t < 3; ++t)
        display::DrawLine({static_cast<int16_t>(x + t), static_cast<int16_t>(y)},
                          {static_cast<int16_t>(x + dx + t), static_cast<int16_t>(y + dy)}, colour,
                          std::nullopt, display::LineKind::Line);
      pictures::Planes planes;
      for (int k = 0; k < display::kPlaneCount; ++k) planes[k] = display::ReadPagePlane(5, k);
      out.push_back(planes);
    }
    return out;
  }();
  return strokes;
}

pictures::History ThousandSteps() {
  pictures::History history;
  for (const pictures::Planes& planes : Strokes()) history.Add(planes);
  return history;
}

// A step kept at a settle and the history handed to the unsaved copy, the history already 1000
// steps long (and thinning once past its bound). The longest one and those over a millisecond
// are reported too: no settle may wait long.
void BM_HistoryAddStep(benchmark::State& state) {
  const std::vector<pictures::Planes>& strokes = Strokes();
  pictures::History history = ThousandSteps();
  size_t i = 0;
  double longest = 0;
  int64_t overMs = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    history.Add(strokes[i]);
    // The unsaved copy takes the history with it.
    pictures::History copy = history;
    benchmark::DoNotOptimize(copy);
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    longest = std::max(longest, us);
    overMs += us > 1000;
    i = (i + 1) % strokes.size();
  }
  state.counters["longest_us"] = longest;
  state.counters["over_1ms"] = static_cast<double>(overMs);
  state.counters["steps"] = static_cast<double>(history.Steps());
  state.counters["bytes"] = static_cast<double>(history.StepBytes());
}
BENCHMARK(BM_HistoryAddStep);

// What a settle already does: the picture page copied for the unsaved copy.
void BM_SettleCopy(benchmark::State& state) {
  const std::vector<pictures::Planes>& strokes = Strokes();
  pictures::Planes copy;
  for (auto _ : state) {
    copy = strokes[0];
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SettleCopy);

void BM_Timelapse1000Steps(benchmark::State& state) {
  const pictures::History history = ThousandSteps();
  size_t bytes = 0;
  for (auto _ : state) bytes = exchange::TimelapseGif(history, 0, 10).size();
  state.counters["gif_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Timelapse1000Steps)->Unit(benchmark::kMillisecond);

// The encoders on the same 50 whole 320x200 frames of the strokes, into memory.
std::vector<std::vector<uint8_t>> Frames() {
  std::vector<std::vector<uint8_t>> frames;
  const exchange::PngOptions options = exchange::ExportPngOptions(0);
  for (size_t i = 0; i < Strokes().size(); i += Strokes().size() / 50) {
    machine::PlaneView view;
    for (int k = 0; k < 4; ++k) view.plane[k] = Strokes()[i][k].data();
    exchange::ImagePixels image;
    exchange::ImageOf(exchange::FrameOf(view), options, image);
    frames.push_back(image.bytes);
  }
  return frames;
}

void BM_GifOurs(benchmark::State& state) {
  const auto frames = Frames();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out;
    for (const auto& frame : frames) exchange::AppendGifImageData(frame, 4, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GifOurs);

#ifdef QUORTEL_HAVE_GIFLIB
int Collect(GifFileType* gif, const GifByteType* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + size);
  return size;
}

void BM_GifGiflib(benchmark::State& state) {
  auto frames = Frames();
  const auto rgb = exchange::PaletteRgb();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Collect, &error);
    ColorMapObject* map = GifMakeMapObject(16, reinterpret_cast<const GifColorType*>(rgb.data()));
    EGifPutScreenDesc(gif, 320, 200, 4, 0, map);
    for (auto& frame : frames) {
      EGifPutImageDesc(gif, 0, 0, 320, 200, false, nullptr);
      for (int y = 0; y < 200; ++y) EGifPutLine(gif, frame.data() + y * 320, 320);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GifGiflib);

const bool kGifRatio =
    bench::AddRatio("GIF encoder: ours / giflib, 50 frames", "BM_GifOurs", "BM_GifGiflib", 1.0);
#endif

const bool kRatio = bench::AddRatio("history step / the settle's page copy", "BM_HistoryAddStep",
                                    "BM_SettleCopy", 0);

}  // namespace
