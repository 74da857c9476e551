// When the window's passes run: a wakeup per pass after input, bursts while resting.
#include "machine/host/pass_pacer.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace machine;

namespace {

constexpr int64_t kSlot = kPassMicroseconds;
constexpr int64_t kNoFrame = INT64_MAX;

// A window machine on a clock of its own: each wait ends exactly when planned, unless input
// arrives first. Records when each pass ran and how many waits it took.
struct PacedLoop {
  PassPacer pacer;
  int64_t now = 0;
  int waits = 0;
  std::vector<int64_t> passes;
  std::vector<bool> last;

  void Pass(int64_t inputAt = INT64_MAX, int64_t frameDue = kNoFrame) {
    for (;;) {
      const PassPlan plan = PlanPass(pacer, now, frameDue);
      if (plan.wait == PassWait::kNone) break;
      ASSERT_GT(plan.until, now);
      ++waits;
      if (plan.wait == PassWait::kForInput && inputAt < plan.until) {
        now = std::max(now, inputAt);
        NoteInput(pacer, now);
      } else {
        now = plan.until;
      }
      WaitEnded(pacer, now);
    }
    passes.push_back(now);
    last.push_back(TakePass(pacer, now));
  }
};

TEST(PassPacerTest, AfterInputEachPassWaitsForItsOwnSlot) {
  PacedLoop run;
  NoteInput(run.pacer, 0);
  for (int i = 0; i < 40; ++i) run.Pass();
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(run.passes[i], i * kSlot) << i;
    EXPECT_TRUE(run.last[i]) << i;
  }
  EXPECT_EQ(run.waits, 39);
}

// The window's rests, and the longer ones of a host with nothing to show.
TEST(PassPacerTest, RestingPassesComeInBurstsAtTheSameAverageRate) {
  for (const int64_t rest : {kRestMicroseconds, int64_t{250000}}) {
    PacedLoop run;
    run.pacer.longestRest = rest;
    for (int i = 0; i < 4001; ++i) run.Pass();
    // 4000 slots later, as when every pass had its own wakeup: a 401-pass blink still takes 1 s.
    EXPECT_EQ(run.passes.back(), 4000 * kSlot) << rest;
    EXPECT_EQ(run.waits, 4000 * kSlot / rest) << rest;
    for (size_t i = 0; i < run.passes.size(); ++i) {
      EXPECT_GE(run.passes[i], static_cast<int64_t>(i) * kSlot) << "pass " << i << " ran early";
      EXPECT_LE(run.passes[i], static_cast<int64_t>(i) * kSlot + rest) << i;
      // Only the last pass of a burst shows a frame: the others are already behind the clock.
      const bool burstGoesOn = i + 1 < run.passes.size() && run.passes[i + 1] == run.passes[i];
      EXPECT_EQ(run.last[i], !burstGoesOn) << i;
    }
  }
}

TEST(PassPacerTest, InputEndsTheRestAtOnceAndKeepsAPassPerWakeupForAWhile) {
  PacedLoop run;
  run.Pass();
  run.Pass(/*inputAt=*/7400);
  // Woken by the input: the passes due by then (2500, 5000) run at once, the rest one by one.
  EXPECT_EQ(run.passes[1], 7400);
  run.Pass();
  EXPECT_EQ(run.passes[2], 7400);
  for (int i = 0; i < 10; ++i) run.Pass();
  for (int i = 3; i < 13; ++i) EXPECT_EQ(run.passes[i], i * kSlot) << i;
  // A second after the input the machine rests again.
  while (run.now < 7400 + kLivelyMicroseconds) run.Pass();
  const int waits = run.waits;
  const int64_t from = run.now;
  while (run.now < from + 10 * kRestMicroseconds) run.Pass();
  EXPECT_EQ(run.waits - waits, 10);
}

TEST(PassPacerTest, AChangingPictureShortensTheRestToTheNextFrame) {
  PacedLoop run;
  run.Pass();
  run.Pass(INT64_MAX, /*frameDue=*/16666);
  EXPECT_EQ(run.now, 16666);
  // A frame due before the next pass does not wake the machine early.
  run.now = 17000;
  run.pacer = {.nextPass = 17500, .owedUntil = 0};
  const PassPlan plan = PlanPass(run.pacer, run.now, 17100);
  EXPECT_EQ(plan.wait, PassWait::kForInput);
  EXPECT_EQ(plan.until, 17500);
}

TEST(PassPacerTest, TimeNotOwedToTheRestIsNotRushedThrough) {
  struct Case {
    const char* what;
    bool waited;       // the machine itself waited (a rest that overslept)
    int64_t late;      // how long after its slot the pass is asked for
    int64_t nextPass;  // where the beat is afterwards
    bool last;         // no other pass is owed now
  };
  // The pass asked for was due at 10000.
  for (const Case c : {
           Case{"on time", false, 0, 10000 + kSlot, true},
           Case{"late by less than a slot", false, kSlot - 1, 10000 + kSlot, true},
           Case{"late by a slot: a busy loop or a wait for sound", false, kSlot, 10000 + 2 * kSlot,
                true},
           Case{"a rest's own lateness", true, kRestMicroseconds + kSlot, 10000 + kSlot, false},
           Case{"a stalled host", true, kRestMicroseconds + kSlot + 1,
                10000 + kRestMicroseconds + 2 * kSlot + 1, true},
       }) {
    PassPacer pacer{.nextPass = 10000, .owedUntil = 0};
    const int64_t now = 10000 + c.late;
    if (c.waited) WaitEnded(pacer, now);
    EXPECT_EQ(PlanPass(pacer, now, kNoFrame).wait, PassWait::kNone) << c.what;
    EXPECT_EQ(TakePass(pacer, now), c.last) << c.what;
    EXPECT_EQ(pacer.nextPass, c.nextPass) << c.what;
  }
}

}  // namespace
