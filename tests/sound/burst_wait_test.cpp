// A real audio device runs several speaker steps at once between two looks of a waiting
// call; the wait must still end at the step it was due, not when the queue runs dry.
#include <gtest/gtest.h>

#include <memory>

#include "machine/headless/headless_machine.h"
#include "run_state.h"
#include "sound/sound.h"

namespace {

// Like a device callback of 512 frames at 48 kHz: about six steps a look.
class BurstMachine : public machine::HeadlessMachine {
 public:
  void WaitPoll() override {
    for (int i = 0; i < 6; ++i) HeadlessMachine::WaitPoll();
  }
};

}  // namespace

TEST(ForegroundWait, EndsWhenDueEvenIfStepsRunInBursts) {
  struct Case {
    const char* tune;
    int64_t returnsAt;  // steps after the call, stepped one by one
  } cases[] = {
      {"MSP5O2L8CO1L16GGL8AGP10BMLO2CP1", 1252},    // the closing tune
      {"L8MLO2CMSBP10GAO1L16GGO2L8CP1P1P1", 3412},  // the jingle
  };
  for (const auto& c : cases) {
    BurstMachine& host = FreshRun<BurstMachine>();
    sound::PlayTune(c.tune);
    EXPECT_GE(host.Steps(), c.returnsAt) << c.tune;
    EXPECT_LT(host.Steps(), c.returnsAt + 6) << c.tune;  // not the whole last rest later
  }
  FreshRun<machine::HeadlessMachine>();
}
