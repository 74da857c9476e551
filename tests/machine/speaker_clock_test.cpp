// Who keeps the speaker's timer on a real host: the sound output while it plays, the wall
// clock without one or while it rests; and when the output may rest.
#include "machine/host/speaker_clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using machine::SpeakerClock;

class CountingHandler : public machine::StepTimerHandler {
 public:
  machine::StepOutput OnStep() override {
    ++steps;
    return {.frequency = 0, .started = std::nullopt, .idle = true};
  }
  int64_t steps = 0;
};

// An output the test drives: it keeps the time only as far as the clock asks it.
struct FakeOutput : machine::AudioOutput {
  struct Record {
    bool alive = true;
    int locks = 0;
    int unlocks = 0;
    int rests = 0;
    int wakes = 0;
    bool idleReadUnlocked = false;
    machine::StepTimerHandler* handler = nullptr;
  };
  explicit FakeOutput(Record& r) : record(r) {}
  ~FakeOutput() override { record.alive = false; }

  void SetHandler(machine::StepTimerHandler* h) override { record.handler = h; }
  void Lock() override { ++record.locks; }
  void Unlock() override { ++record.unlocks; }
  bool MayRest() const override { return mayRest; }
  bool Resting() const override { return resting; }
  void Rest() override {
    ++record.rests;
    resting = true;
  }
  bool Wake() override {
    ++record.wakes;
    if (wakes) resting = false;
    return wakes;
  }
  int64_t IdleSteps() const override {
    if (record.locks == record.unlocks) record.idleReadUnlocked = true;
    return idleSteps;
  }

  Record& record;
  bool mayRest = true;
  bool resting = false;
  bool wakes = true;
  int64_t idleSteps = 0;
};

class SpeakerClockTest : public testing::Test {
 protected:
  // A clock whose host has an output (the fake) or none.
  std::unique_ptr<SpeakerClock> Make(bool withOutput) {
    auto open = [this, withOutput]() -> std::unique_ptr<machine::AudioOutput> {
      ++opens;
      if (!withOutput) return nullptr;
      auto out = std::make_unique<FakeOutput>(record);
      output = out.get();
      return out;
    };
    return std::make_unique<SpeakerClock>([this] { return now; }, open);
  }

  // An output that went to rest ten seconds in, after a long silence.
  std::unique_ptr<SpeakerClock> RestedAtTenSeconds() {
    auto clock = Make(true);
    clock->SetStepTimerHandler(&handler);
    now = 10000000;
    output->idleSteps = 5000;
    clock->RestOutputIfIdle();
    EXPECT_FALSE(clock->OutputKeepsTime());
    return clock;
  }

  int64_t now = 0;
  int opens = 0;
  FakeOutput::Record record;
  FakeOutput* output = nullptr;
  CountingHandler handler;
};

TEST_F(SpeakerClockTest, WithoutAnOutputTheWallClockRunsEveryStepDueInWholeSteps) {
  auto clock = Make(false);
  clock->SetStepTimerHandler(&handler);
  EXPECT_FALSE(clock->OutputOpen());
  EXPECT_FALSE(clock->OutputKeepsTime());
  // A step is 2048 / 1193180 s, 1716.4 us: counted in integers from the start, never drifting.
  struct Case {
    int64_t now;
    int64_t steps;
  };
  const Case cases[] = {{0, 0},    {1716, 0},      {1717, 1},        {3432, 1},
                        {3433, 2}, {1000000, 582}, {10000000, 5826}, {3600000000, 2097386}};
  for (const Case& c : cases) {
    now = c.now;
    clock->RunDueSteps();
    EXPECT_EQ(handler.steps, c.steps) << "at " << c.now << " us";
  }
  clock->RunDueSteps();
  EXPECT_EQ(handler.steps, 2097386) << "a second poll at the same moment runs nothing";
}

TEST_F(SpeakerClockTest, TheOutputIsLookedForOnceWhenTheFirstHandlerIsSet) {
  for (const bool withOutput : {false, true}) {
    SCOPED_TRACE(withOutput);
    opens = 0;
    auto clock = Make(withOutput);
    clock->SetStepTimerHandler(nullptr);
    EXPECT_EQ(opens, 0);
    clock->SetStepTimerHandler(&handler);
    clock->SetStepTimerHandler(nullptr);
    clock->SetStepTimerHandler(&handler);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(clock->OutputOpen(), withOutput);
    if (withOutput) {
      EXPECT_EQ(record.handler, &handler);
    }
  }
}

TEST_F(SpeakerClockTest, AnOpenOutputKeepsTheTimeAndItsLockIsTheAudioLock) {
  auto clock = Make(true);
  clock->SetStepTimerHandler(&handler);
  ASSERT_TRUE(clock->OutputKeepsTime());
  now = 1000000;
  clock->RunDueSteps();
  EXPECT_EQ(handler.steps, 0) << "the wall clock must not run steps the output runs";
  const int locks = record.locks;
  clock->Lock();
  EXPECT_EQ(record.locks, locks + 1);
  clock->Unlock();
  EXPECT_EQ(record.unlocks, record.locks);
  EXPECT_EQ(clock->WaitRest(), SpeakerClock::kLongestWaitRest);
}

TEST_F(SpeakerClockTest, ASoundWaitRestsUntilTheNextStepAMillisecondAtMost) {
  auto clock = Make(false);
  clock->SetStepTimerHandler(&handler);
  // Steps fall due at 1717, 3433 and 5150 us (each boundary rounded up to a microsecond).
  struct Case {
    int64_t now;
    int64_t rest;
  };
  const Case cases[] = {{0, 1000},   {1000, 717},  {1716, 1},  {1717, 1000},
                        {3000, 433}, {3433, 1000}, {4500, 650}};
  for (const Case& c : cases) {
    now = c.now;
    clock->RunDueSteps();
    EXPECT_EQ(clock->WaitRest(), c.rest) << "at " << c.now << " us";
  }
  // A poll that comes late, before the steps have run, does not rest at all.
  now = 20000;
  EXPECT_EQ(clock->WaitRest(), 0);
}

TEST_F(SpeakerClockTest, AnOutputRestsAfterThreeIdleSecondsAndTheWallClockGoesOnWithoutABacklog) {
  auto clock = Make(true);
  clock->SetStepTimerHandler(&handler);
  now = 10000000;
  ASSERT_EQ(SpeakerClock::kIdleStepsBeforeRest, 1747);  // three seconds of steps
  output->idleSteps = 1746;
  clock->RestOutputIfIdle();
  EXPECT_TRUE(clock->OutputKeepsTime());
  output->idleSteps = 1747;
  output->mayRest = false;  // a capture that must hold the whole run
  clock->RestOutputIfIdle();
  EXPECT_TRUE(clock->OutputKeepsTime());
  output->mayRest = true;
  clock->RestOutputIfIdle();
  EXPECT_FALSE(clock->OutputKeepsTime());
  EXPECT_TRUE(clock->OutputOpen());
  EXPECT_EQ(record.rests, 1);
  EXPECT_FALSE(record.idleReadUnlocked) << "the idle count is the output's, read under its lock";
  EXPECT_EQ(record.locks, record.unlocks);
  // The ten seconds the output kept are not run again.
  clock->RunDueSteps();
  EXPECT_EQ(handler.steps, 0);
  now = 10100000;  // steps 5827-5884
  clock->RunDueSteps();
  EXPECT_EQ(handler.steps, 58);
  clock->RestOutputIfIdle();
  EXPECT_EQ(record.rests, 1) << "a resting output is not rested again";
}

TEST_F(SpeakerClockTest, TakingTheLockWakesARestingOutputAfterTheStepsDueSoFar) {
  auto clock = RestedAtTenSeconds();
  now = 10100000;
  const int locks = record.locks;
  clock->Lock();
  EXPECT_EQ(record.wakes, 1);
  EXPECT_EQ(handler.steps, 58) << "the wall clock hands over with every step due run";
  EXPECT_TRUE(clock->OutputKeepsTime());
  EXPECT_EQ(record.locks, locks + 1) << "the woken output's lock is the audio lock";
  clock->Unlock();
  EXPECT_EQ(record.unlocks, record.locks);
  now = 20000000;
  clock->RunDueSteps();
  EXPECT_EQ(handler.steps, 58);
}

TEST_F(SpeakerClockTest, AnOutputThatCannotOpenAgainLeavesTheWallClockInCharge) {
  auto clock = RestedAtTenSeconds();
  output->wakes = false;
  const int locks = record.locks;
  now = 10100000;
  clock->Lock();
  clock->Unlock();
  EXPECT_EQ(record.wakes, 1);
  EXPECT_FALSE(record.alive);
  EXPECT_FALSE(clock->OutputOpen());
  EXPECT_EQ(record.locks, locks) << "the audio lock is the clock's own now";
  EXPECT_EQ(handler.steps, 58);
  now = 11000000;  // 6408 steps due
  clock->RunDueSteps();
  EXPECT_EQ(handler.steps, 6408 - 5826);
}

}  // namespace
