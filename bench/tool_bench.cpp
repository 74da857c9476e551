// One iteration of the line tool's rubber band while the pointer moves, against plain memory
// copies of as many pages as that iteration copies. The tool loop runs until the right button,
// so its iteration is rebuilt here from the same calls in the same order: read the pointer,
// the thick line onto the screen, the crosshair, and the wipe by the picture page.
// Also the fill tool's seed fill against the display's boundary fill of the same region.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "input/input.h"
#include "machine/headless/headless_machine.h"
#include "program/program.h"
#include "ratios.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace {

constexpr int kPenSize = 5;
constexpr display::Point kPress = {60, 50};
// The iteration copies one page: the picture page over the screen, since the pointer moved.
constexpr int kPageCopiesPerIteration = 1;

machine::HeadlessMachine& Headless() {
  return dynamic_cast<machine::HeadlessMachine&>(machine::Host());
}

// A fresh canvas with the pen of the benchmark, as the line tool shows it on entry.
void FreshCanvas() {
  program::ResetRun();
  display::ChooseScreenPages();  // the graphics mode, so the pointer reads in pixels
  shell::State().penSize = kPenSize;
  shell::State().currentColour = 4;
  tools::EnterCanvas();
}

// The pointer moves back and forth between two ends, so every iteration sees it moved.
constexpr display::Point kEnds[2] = {{200, 140}, {210, 150}};

display::Point ReadMovedPointer(int& k) {
  Headless().SetPointer({kEnds[k].x, kEnds[k].y, true, false});
  k ^= 1;
  const input::PointerReading r = input::ReadPointer();
  return {r.x, r.y};
}

void BM_LineToolBandIteration(benchmark::State& state) {
  FreshCanvas();
  display::CopyPage(0, 5);
  display::CopyPage(5, 6);  // the stroke has begun
  display::Point last = kPress;
  int k = 0;
  for (auto _ : state) {
    const display::Point at = ReadMovedPointer(k);
    tools::ThickLine(kPress, at);
    tools::DrawCrosshair(at);
    tools::EraseIfMoved(at, last);
    benchmark::ClobberMemory();
  }
  if (last == kPress) state.SkipWithError("the pointer never moved");
  state.counters["x"] = last.x;  // where the band last ended: the reading is in pixels
  state.counters["y"] = last.y;
}
BENCHMARK(BM_LineToolBandIteration);

// Where the iteration's time goes: the band alone, and the rest alone.
void BM_LineToolBandLinesOnly(benchmark::State& state) {
  FreshCanvas();
  int k = 0;
  for (auto _ : state) {
    tools::ThickLine(kPress, kEnds[k]);
    k ^= 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineToolBandLinesOnly);

void BM_LineToolBandWithoutLines(benchmark::State& state) {
  FreshCanvas();
  display::Point last = kPress;
  int k = 0;
  for (auto _ : state) {
    const display::Point at = ReadMovedPointer(k);
    tools::DrawCrosshair(at);
    tools::EraseIfMoved(at, last);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineToolBandWithoutLines);

void BM_MemcpyPagesOfBandIteration(benchmark::State& state) {
  std::vector<uint8_t> a(32000, 1), b(32000, 2);
  for (auto _ : state) {
    for (int i = 0; i < kPageCopiesPerIteration; ++i) {
      std::memcpy(b.data(), a.data(), a.size());
      benchmark::ClobberMemory();
      std::swap(a, b);
    }
  }
}
BENCHMARK(BM_MemcpyPagesOfBandIteration);

const bool kRatios =
    bench::AddRatio("line band iteration (PenSize 5) / memcpy pages", "BM_LineToolBandIteration",
                    "BM_MemcpyPagesOfBandIteration", 2.0);

// --- SeedFill against BoundaryFill ------------------------------------------------------------

constexpr display::PageIndex kWorkPage = 1;   // filled in every iteration, never shown
constexpr display::PageIndex kSavedPage = 2;  // the picture, copied onto the work page
constexpr display::PageIndex kCheckPage = 3;  // a seed fill beside the boundary fill's
constexpr int kFillColour = 2;
constexpr int kDotColour = 4;  // the spray's dots; absent from the blank page

enum class FillScene { Blank, SprayDots };

// The spray's fourteen dots round a point, as the spray tool stamps them.
void SprayDots(display::Point at) {
  display::SetPixel({at.x, static_cast<int16_t>(at.y - 5)}, kDotColour);
  display::RunShapeMacro(
      "C4BM-4,+1R0BM+3,+1R0BM+3,+0R0BM-6,+1R0BM-2,+1R0BM+6,+0R0BM-2,+1R0BM+5,+0R0BM-2,+1R0"
      "BM-6,+0R0BM+4,+1R0BM-2,+1R0BM+4,+0R0");
}

// The scene on the saved page; the fill starts at (0, 0), white in both.
void PrepareFill(FillScene scene) {
  program::ResetRun();
  display::ChooseScreenPages();
  display::ChooseScreenPages(kSavedPage, 0);
  display::ClearPage();
  if (scene == FillScene::SprayDots)
    for (int y = 6; y < display::kHeight; y += 9)
      for (int x = 5; x < display::kWidth; x += 8)
        SprayDots({static_cast<int16_t>(x), static_cast<int16_t>(y)});
  display::ChooseScreenPages(kWorkPage, 0);
  shell::State().currentColour = kFillColour;
}

template <typename Call>
double SecondsOf(Call&& call) {
  const auto begin = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

int CountColour(int colour) {
  int count = 0;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) count += display::GetPixel(x, y) == colour;
  return count;
}

void SeedFillOf(benchmark::State& state, FillScene scene) {
  PrepareFill(scene);
  for (auto _ : state) {
    display::CopyPage(kSavedPage, kWorkPage);
    state.SetIterationTime(SecondsOf([] { tools::SeedFill({0, 0}); }));
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = CountColour(kFillColour);
  state.counters["dots"] = CountColour(kDotColour);
}

void BoundaryFillOf(benchmark::State& state, FillScene scene) {
  PrepareFill(scene);
  for (auto _ : state) {
    display::CopyPage(kSavedPage, kWorkPage);
    state.SetIterationTime(SecondsOf([] {
      display::BoundaryFill({0, 0}, kFillColour, kDotColour);
    }));
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = CountColour(kFillColour);
  state.counters["dots"] = CountColour(kDotColour);
  // The two fills are compared on the same pixels, or the ratio means nothing.
  display::CopyPage(kSavedPage, kCheckPage);
  display::ChooseScreenPages(kCheckPage, 0);
  tools::SeedFill({0, 0});
  if (!(display::State().pages[kCheckPage] == display::State().pages[kWorkPage]))
    state.SkipWithError("SeedFill and BoundaryFill painted different pixels");
}

void BM_SeedFillBlank(benchmark::State& state) { SeedFillOf(state, FillScene::Blank); }
void BM_SeedFillSprayDots(benchmark::State& state) { SeedFillOf(state, FillScene::SprayDots); }
void BM_BoundaryFillBlank(benchmark::State& state) { BoundaryFillOf(state, FillScene::Blank); }
void BM_BoundaryFillSprayDots(benchmark::State& state) {
  BoundaryFillOf(state, FillScene::SprayDots);
}
BENCHMARK(BM_SeedFillBlank)->UseManualTime();
BENCHMARK(BM_BoundaryFillBlank)->UseManualTime();
BENCHMARK(BM_SeedFillSprayDots)->UseManualTime();
BENCHMARK(BM_BoundaryFillSprayDots)->UseManualTime();

const bool kFillRatios =
    bench::AddRatio("SeedFill blank page / BoundaryFill", "BM_SeedFillBlank/manual_time",
                    "BM_BoundaryFillBlank/manual_time", 5.0) &&
    bench::AddRatio("SeedFill among spray dots / BoundaryFill", "BM_SeedFillSprayDots/manual_time",
                    "BM_BoundaryFillSprayDots/manual_time", 5.0);

}  // namespace
