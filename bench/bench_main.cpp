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

// The list is built on the first call, because AddRatio runs while other files' statics are being
// initialised, and their order against a global here would not be fixed.
std::vector<RatioSpec>& Ratios() {
  static std::vector<RatioSpec> ratios;
  return ratios;
}

// Keeps the console output and remembers each benchmark's times per iteration.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Skipping before the lookup leaves a failed benchmark out of runs_, so Find gives null and
      // its ratio prints as not measured.
      if (run.error_occurred || run.iterations <= 0) continue;
      // The adjusted time is per iteration in the run's own unit, and the multipliers are units
      // per second: 2.5 ms becomes 2.5 * 1e9 / 1e3 = 2,500,000 ns.
      const double ns = run.GetAdjustedRealTime() *
                        benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                        benchmark::GetTimeUnitMultiplier(run.time_unit);
      // run_name leaves out the aggregate's suffix, so the repetitions and their median meet in
      // one entry. Other aggregates add no time to it.
      RunTimes& times = runs_[run.run_name.str()];
      if (run.run_type == Run::RT_Iteration) {
        times.AddRepetition(ns);
      } else if (run.aggregate_name == "median") {
        times.SetReportedMedian(ns);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const RunTimes* Find(const std::string& name) const {
    const auto it = runs_.find(name);
    return it == runs_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, RunTimes> runs_;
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

  std::printf("\nRatios measured in this run (medians of the repetitions):\n");
  for (const auto& ratio : bench::Ratios()) {
    const bench::RunTimes* ours = reporter.Find(ratio.ours);
    const bench::RunTimes* peer = reporter.Find(ratio.peer);
    const auto value = ours && peer ? bench::RatioOf(*ours, *peer) : std::nullopt;
    if (!value) {
      std::printf("  %-54s not measured in this run\n", ratio.title.c_str());
    } else if (ratio.target > 0) {
      // The verdict compares the unrounded value: 1.2504 against a target of 1.25 prints as 1.250
      // and still counts as MISSED.
      std::printf("  %-54s %8.3f  (target <= %.2f: %s)\n", ratio.title.c_str(), *value,
                  ratio.target, *value <= ratio.target ? "met" : "MISSED");
    } else {
      std::printf("  %-54s %8.3f\n", ratio.title.c_str(), *value);
    }
  }
  return 0;
}
