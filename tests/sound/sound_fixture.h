#pragma once
// A fresh headless machine with the player on its speaker timer, all run state as at the
// start, and the sound it recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "machine/headless/headless_machine.h"
#include "run_state.h"
#include "sound/sound.h"

// An entry as it played, without its start.
struct Played {
  int frequency = 0;
  int steps = 0;
  bool gap = false;
  bool operator==(const Played&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Played& p) {
  return out << "{" << p.frequency << " Hz, " << p.steps << (p.gap ? " steps, gap}" : " steps}");
}

class SoundTest : public testing::Test {
 protected:
  void SetUp() override { host = &FreshRun<machine::HeadlessMachine>(); }
  // Later suites may install machines without the player.
  void TearDown() override { sound::Reset(); }

  // Moves the clock on until nothing waits or plays; a queue that never drains is a fault.
  void RunOut() {
    for (int64_t polls = 0; sound::WaitingEntries() != 0 || sound::StepsLeft() != 0; ++polls) {
      if (polls == 10'000'000) {
        ADD_FAILURE() << "the queue never drained";
        return;
      }
      host->WaitPoll();
    }
  }

  std::vector<Played> PlayedSoFar() const {
    std::vector<Played> played;
    for (const auto& e : host->SoundLog()) played.push_back({e.frequency, e.steps, e.gap});
    return played;
  }

  // Every entry starts at the step the one before it ends: the queue played without holes.
  void ExpectBackToBack() const {
    const auto& log = host->SoundLog();
    for (size_t i = 1; i < log.size(); ++i)
      EXPECT_EQ(log[i].step, log[i - 1].step + log[i - 1].steps) << "entry " << i;
  }

  machine::HeadlessMachine* host = nullptr;
};
