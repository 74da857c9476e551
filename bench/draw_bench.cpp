// Lines and ellipses: nanoseconds per pixel set, beside a plain loop setting as many bytes.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "display/display.h"
#include "ratios.h"

namespace {

// Measures DrawLine and DrawEllipse against ByteLoop, which writes as many bytes into a plain
// array. Both sides of a pair get their pixel count from the same helpers, FixedLines with
// PixelsOf or EllipsePixels, so the counts agree by construction. Each benchmark hands its count
// here, where pixels times iterations becomes a rate and is inverted into time per pixel. The
// ratios at the end pair the benchmarks by name.
void ReportNanosecondsPerPixel(benchmark::State& state, int64_t pixelsPerIteration) {
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(state.iterations() * pixelsPerIteration),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct LineCase {
  display::Point a, b;
};

// The constant seed gives DrawLine and the byte loop the same 1000 lines, though each builds its
// own list.
std::vector<LineCase> FixedLines() {
  std::mt19937 random(1990);
  std::uniform_int_distribution<int> x(0, display::kWidth - 1), y(0, display::kHeight - 1);
  std::vector<LineCase> lines(1000);
  for (auto& line : lines)
    line = {{int16_t(x(random)), int16_t(y(random))}, {int16_t(x(random)), int16_t(y(random))}};
  return lines;
}

// A line sets one pixel for each step along its longer axis, both ends included: (0,0) to (10,3)
// gives max(10, 3) + 1 = 11.
int64_t PixelsOf(const LineCase& line) {
  return std::max(std::abs(line.a.x - line.b.x), std::abs(line.a.y - line.b.y)) + 1;
}

void BM_DrawLine1000(benchmark::State& state) {
  display::Reset();
  display::ChooseScreenPages(1, 0);
  const auto lines = FixedLines();
  int64_t pixels = 0;
  for (const auto& line : lines) pixels += PixelsOf(line);
  int colour = 1;
  for (auto _ : state) {
    for (const auto& line : lines)
      display::DrawLine(line.a, line.b, colour, {}, display::LineKind::Line);
    // Runs through 1 to 15 and back to 1, never 0.
    colour = colour % 15 + 1;
    benchmark::ClobberMemory();
  }
  ReportNanosecondsPerPixel(state, pixels);
}
BENCHMARK(BM_DrawLine1000);

// The yardstick: a plain loop setting as many pixels, one byte each, in a byte array.
void SetBytes(std::vector<uint8_t>& bytes, int64_t n, uint8_t colour) {
  size_t offset = 0;
  for (int64_t k = 0; k < n; ++k) {
    bytes[offset] = colour;
    offset += 321;  // a diagonal step, like a line's next pixel
    // One subtraction is enough, as the step is far smaller than the array.
    if (offset >= bytes.size()) offset -= bytes.size();
  }
}

void ByteLoop(benchmark::State& state, int64_t pixels) {
  std::vector<uint8_t> bytes(display::kWidth * display::kHeight);
  uint8_t colour = 1;
  for (auto _ : state) {
    SetBytes(bytes, pixels, colour);
    colour = static_cast<uint8_t>(colour % 15 + 1);
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  ReportNanosecondsPerPixel(state, pixels);
}

void BM_ByteLoopLines(benchmark::State& state) {
  int64_t pixels = 0;
  for (const auto& line : FixedLines()) pixels += PixelsOf(line);
  ByteLoop(state, pixels);
}
BENCHMARK(BM_ByteLoopLines);

// Draws the ellipse once and counts what is not 0, so a pixel the outline sets twice counts once.
// It also leaves page 1 chosen, which BM_DrawEllipse100 relies on for its own drawing.
int64_t EllipsePixels() {
  display::Reset();
  display::ChooseScreenPages(1, 0);
  display::DrawEllipse({160, 100}, 100.0f, 15, 1.0f);
  int64_t pixels = 0;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) pixels += display::GetPixel(x, y) != 0;
  return pixels;
}

void BM_ByteLoopEllipse(benchmark::State& state) { ByteLoop(state, EllipsePixels()); }
BENCHMARK(BM_ByteLoopEllipse);

void BM_DrawEllipse100(benchmark::State& state) {
  const int64_t pixels = EllipsePixels();
  int colour = 1;
  for (auto _ : state) {
    display::DrawEllipse({160, 100}, 100.0f, colour, 1.0f);
    colour = colour % 15 + 1;
    benchmark::ClobberMemory();
  }
  ReportNanosecondsPerPixel(state, pixels);
}
BENCHMARK(BM_DrawEllipse100);

const bool kRatios = bench::AddRatio("DrawLine 1000 lines / byte loop, same pixel count",
                                     "BM_DrawLine1000", "BM_ByteLoopLines", 2.0) &&
                     bench::AddRatio("DrawEllipse radius 100 / byte loop, same pixel count",
                                     "BM_DrawEllipse100", "BM_ByteLoopEllipse", 2.5);

}  // namespace
