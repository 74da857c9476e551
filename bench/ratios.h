#pragma once
// Ratios between benchmarks measured in the same run, printed after all of them.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// After the run, prints ours / peer (by the median real time per iteration over the
// repetitions) beside the target. target <= 0 means the ratio is only reported. Returns a
// value so it can set a static.
bool AddRatio(const std::string& title, const std::string& ours, const std::string& peer,
              double target);

// The middle value, or the mean of the two middle ones; none of nothing.
inline std::optional<double> MedianOf(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  const size_t half = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + half, values.end());
  if (values.size() % 2 == 1) return values[half];
  const double upper = values[half];
  const double lower = *std::max_element(values.begin(), values.begin() + half);
  return (lower + upper) / 2;
}

// One benchmark's nanoseconds per iteration in a run: each repetition, and the median the
// library reports among its aggregates (with --benchmark_report_aggregates_only that is all
// it passes on). The reported median is preferred; it is the same figure when both are seen.
class RunTimes {
 public:
  void AddRepetition(double nanoseconds) { repetitions_.push_back(nanoseconds); }
  void SetReportedMedian(double nanoseconds) { reportedMedian_ = nanoseconds; }
  std::optional<double> Median() const {
    return reportedMedian_ ? reportedMedian_ : MedianOf(repetitions_);
  }

 private:
  std::vector<double> repetitions_;
  std::optional<double> reportedMedian_;
};

// ours / peer, when both were measured and the peer took any time.
inline std::optional<double> RatioOf(const RunTimes& ours, const RunTimes& peer) {
  const auto a = ours.Median(), b = peer.Median();
  if (!a || !b || *b <= 0) return std::nullopt;
  return *a / *b;
}

}  // namespace bench
