// Page copies and frame conversion against plain memory copies of the same size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "display/display.h"
#include "machine/pc/frame_image.h"
#include "ratios.h"

namespace {

// Fills every plane of every page with noise, so no copy or conversion works on uniform data; the
// fixed seed repeats the same bytes in each benchmark.
void PrepareNoisyPages() {
  display::Reset();
  display::ChooseScreenPages();
  std::mt19937 random(7);
  for (int p = 0; p < display::kPageCount; ++p)
    for (auto& plane : display::State().pages[p].plane)
      for (auto& byte : plane) byte = static_cast<uint8_t>(random());
}

void BM_CopyPage(benchmark::State& state) {
  PrepareNoisyPages();
  display::ChooseScreenPages(1, 1);  // keep the shown page out of the copies
  int source = 5, destination = 0;
  for (auto _ : state) {
    display::CopyPage(source, destination);
    benchmark::ClobberMemory();
    // Copies go from page 5 to 0 and then back, so neither page is always the source and both stay
    // clear of page 1.
    std::swap(source, destination);
  }
  // A page of 320x200 pixels at four bits each is 32,000 bytes, the size the memcpy yardstick
  // moves.
  state.SetBytesProcessed(state.iterations() * 32000);
}
BENCHMARK(BM_CopyPage);

void BM_Memcpy32000(benchmark::State& state) {
  std::vector<uint8_t> a(32000, 1), b(32000, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
    // Swapping the vectors exchanges their buffers without copying bytes, so it adds next to
    // nothing to the time.
    std::swap(a, b);
  }
  state.SetBytesProcessed(state.iterations() * 32000);
}
BENCHMARK(BM_Memcpy32000);

void BM_ConvertFrame(benchmark::State& state) {
  PrepareNoisyPages();
  // Taken once outside the loop, so that only the conversion is timed.
  const machine::PlaneView view = display::PlaneViewOf(display::State().pages[0]);
  std::vector<uint32_t> out(machine::kFramePixels);
  for (auto _ : state) {
    machine::ConvertPlanesToArgb(view, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertFrame);

void BM_Memcpy256000(benchmark::State& state) {
  // As many bytes as the converted frame holds: 64,000 pixels of four bytes each.
  std::vector<uint8_t> a(256000, 1), b(256000, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy256000);

const bool kRatios =
    bench::AddRatio("CopyPage / memcpy 32000 bytes", "BM_CopyPage", "BM_Memcpy32000", 1.25) &&
    bench::AddRatio("page to ARGB frame / memcpy 256000 bytes", "BM_ConvertFrame",
                    "BM_Memcpy256000", 2.0);

}  // namespace
