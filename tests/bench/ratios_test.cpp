#include "../../bench/ratios.h"

#include <gtest/gtest.h>

namespace {

TEST(BenchRatios, MedianOfRepetitions) {
  struct Case {
    std::vector<double> values;
    std::optional<double> median;
  } cases[] = {
      {{}, std::nullopt},    {{7}, 7}, {{9, 1, 5}, 5},  // the middle one, whatever the order
      {{4, 1, 3, 100}, 3.5},  // the mean of the two middle ones; the outlier does not count
      {{2, 2, 8, 2}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(bench::MedianOf(c.values), c.median);
}

TEST(BenchRatios, RatioOfMediansNotOfTheLastRepetition) {
  bench::RunTimes ours, peer;
  for (double ns : {30.0, 10.0, 20.0}) ours.AddRepetition(ns);
  for (double ns : {4.0, 5.0, 100.0}) peer.AddRepetition(ns);
  EXPECT_EQ(bench::RatioOf(ours, peer), 4.0);  // 20 / 5; the last ones would give 0.2
}

TEST(BenchRatios, AggregatesAloneAreEnough) {
  // With only the aggregates reported, the reported median stands for the repetitions.
  bench::RunTimes ours, peer;
  ours.SetReportedMedian(12);
  peer.SetReportedMedian(4);
  EXPECT_EQ(bench::RatioOf(ours, peer), 3.0);
  peer.AddRepetition(1);  // the library's median wins over a partial list
  EXPECT_EQ(bench::RatioOf(ours, peer), 3.0);
}

TEST(BenchRatios, NotMeasuredWhenEitherSideIsMissingOrTookNoTime) {
  bench::RunTimes measured, missing, zero;
  measured.AddRepetition(5);
  zero.AddRepetition(0);
  EXPECT_EQ(bench::RatioOf(measured, missing), std::nullopt);
  EXPECT_EQ(bench::RatioOf(missing, measured), std::nullopt);
  EXPECT_EQ(bench::RatioOf(measured, zero), std::nullopt);
}

}  // namespace
