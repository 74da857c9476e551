// Runs every benchmark, then prints the ratios registered with bench::AddRatio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

#include "machine/headless/headless_machine.h"
#include "ratios.h"

namespace bench {

namespace {

struct RatioSpec {
  std::string title, ours, peer;
  double target;
};

std::vector<RatioSpec>& Ratios() {
  static std::vector<RatioSpec> ratios;
  return ratios;
}

// Keeps the console output and remembers the time per iteration of each run.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
        nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime() *
                                            benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                            benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanoseconds;
};

}  // namespace

bool AddRatio(const std::string& title, const std::string& ours, const std::string& peer,
              double target) {
  Ratios().push_back({title, ours, peer, target});
  return true;
}

}  // namespace bench

int main(int argc, char** argv) {
  machine::Install(std::make_unique<machine::HeadlessMachine>());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nRatios measured in this run:\n");
  for (const auto& ratio : bench::Ratios()) {
    const auto ours = reporter.nanoseconds.find(ratio.ours);
    const auto peer = reporter.nanoseconds.find(ratio.peer);
    if (ours == reporter.nanoseconds.end() || peer == reporter.nanoseconds.end()) {
      std::printf("  %-48s not measured in this run\n", ratio.title.c_str());
      continue;
    }
    const double value = ours->second / peer->second;
    if (ratio.target > 0) {
      std::printf("  %-48s %8.3f  (target <= %.2f: %s)\n", ratio.title.c_str(), value,
                  ratio.target, value <= ratio.target ? "met" : "MISSED");
    } else {
      std::printf("  %-48s %8.3f\n", ratio.title.c_str(), value);
    }
  }
  return 0;
}
