// Tones, the queue's order and the foreground wait, timed in speaker steps.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "display_fixture.h"
#include "sound/sound_fixture.h"

using machine::RecordedEntry;

namespace {

// A call and the step at which it should return.
struct TimedCall {
  std::string what;
  std::function<void()> call;
  int64_t returnsAt;
};

}  // namespace

class ToneQueueTest : public SoundTest {
 protected:
  void ExpectReturns(const std::vector<TimedCall>& calls) {
    for (const auto& c : calls) {
      c.call();
      EXPECT_EQ(host->Steps(), c.returnsAt) << c.what;
    }
  }
};

TEST_F(ToneQueueTest, ButtonFeedbackOnAnIdleQueue) {
  // The rest is still waiting when the first wait is tested, so the 400 Hz tone goes in
  // behind it at once; the second rest waits for the tone's last step.
  ExpectReturns({
      {"P10", [] { sound::PlayTune("P10"); }, 0},
      {"400 Hz", [] { sound::PlayTone(400, 1.0f); }, 0},
      {"P10 again", [] { sound::PlayTune("P10"); }, 153},
      {"300 Hz", [] { sound::PlayTone(300, 1.0f); }, 153},
  });
  RunOut();
  const std::vector<RecordedEntry> expected = {
      {1, 0, 120}, {121, 400, 33}, {154, 0, 120}, {274, 300, 33}};
  EXPECT_EQ(host->SoundLog(), expected);
  EXPECT_EQ(host->SpeakerFrequency(), 0);
}

TEST_F(ToneQueueTest, ToneBehindToneAndTheThirdWaits) {
  ExpectReturns({
      {"first", [] { sound::PlayTone(400, 1.0f); }, 0},
      {"second", [] { sound::PlayTone(500, 1.0f); }, 0},
      // Two sounding entries ahead: waits until the first is in its last step.
      {"third", [] { sound::PlayTone(600, 1.0f); }, 33},
  });
  RunOut();
  const std::vector<RecordedEntry> expected = {{1, 400, 33}, {34, 500, 33}, {67, 600, 33}};
  EXPECT_EQ(host->SoundLog(), expected);
}

TEST_F(ToneQueueTest, ToneWhileATonePlaysWaitsForItsLastStep) {
  sound::PlayTone(400, 1.0f);
  host->WaitPoll();  // the player takes the tone
  EXPECT_EQ(sound::WaitingEntries(), 0);
  EXPECT_EQ(sound::StepsLeft(), 33);
  EXPECT_EQ(host->SpeakerFrequency(), 400);
  sound::PlayTone(300, 1.0f);
  EXPECT_EQ(host->Steps(), 33);
  EXPECT_EQ(sound::StepsLeft(), 1);
  RunOut();
  const std::vector<RecordedEntry> expected = {{1, 400, 33}, {34, 300, 33}};
  EXPECT_EQ(host->SoundLog(), expected);
}

TEST_F(ToneQueueTest, ToneLengths) {
  struct Case {
    int frequency;
    float duration;
    int steps;  // 0: no sound at all
  } cases[] = {
      {400, 1.0f, 33},        // 22 units
      {0, 1.0f, 33},          // silence, still a sounding entry
      {400, 0.7f, 22},        // 15.4 units
      {37, 1.0f, 33},         // the lowest frequency
      {32767, 1.0f, 33},      // the highest
      {400, 0.25f, 9},        // 5.5 units round to 6
      {400, 0.75f, 24},       // 16.5 round to 16
      {400, 1.25f, 42},       // 27.5 round to 28
      {400, 0.02f, 0},        // 0.44 units: nothing
      {400, 1985.0f, 65505},  // 43670 units
      {400, 2979.0f, 65535},  // past the cap
      {400, 65535.4f, 65535},
  };
  for (const auto& c : cases) {
    SetUp();
    sound::PlayTone(c.frequency, c.duration);
    EXPECT_EQ(host->Steps(), 0) << c.duration;
    EXPECT_EQ(sound::WaitingEntries(), c.steps == 0 ? 0 : 1) << c.duration;
    RunOut();
    const std::vector<RecordedEntry> expected =
        c.steps == 0 ? std::vector<RecordedEntry>{}
                     : std::vector<RecordedEntry>{{1, c.frequency, c.steps}};
    EXPECT_EQ(host->SoundLog(), expected) << c.frequency << " Hz for " << c.duration;
  }
}

TEST_F(ToneQueueTest, InvalidTonesFailAndAppendNothing) {
  struct Case {
    int frequency;
    float duration;
  } cases[] = {
      {30, 1.0f},      {1, 1.0f},
      {36, 1.0f},      {-1, 1.0f},
      {32768, 1.0f},   {400, -0.5f},
      {400, -1e-6f},   {400, 65535.5f},
      {400, 70000.0f}, {400, std::numeric_limits<float>::quiet_NaN()},
      {30, 0.0f},  // the checks come before the stop
  };
  sound::PlayTone(400, 1.0f);
  for (const auto& c : cases)
    ExpectFailure(core::kIllegalFunctionCall, [&] { sound::PlayTone(c.frequency, c.duration); });
  EXPECT_EQ(sound::WaitingEntries(), 1);
  RunOut();
  EXPECT_EQ(PlayedSoFar(), (std::vector<Played>{{400, 33}}));
}

TEST_F(ToneQueueTest, ZeroDurationStopsEverything) {
  sound::PlayTone(400, 10.0f);
  sound::PlayTone(500, 10.0f);
  for (int i = 0; i < 50; ++i) host->WaitPoll();
  EXPECT_EQ(host->SpeakerFrequency(), 400);
  sound::PlayTone(1000, 0.0f);
  EXPECT_EQ(host->Steps(), 50);
  EXPECT_EQ(sound::WaitingEntries(), 0);
  EXPECT_EQ(sound::StepsLeft(), 0);
  host->WaitPoll();
  EXPECT_EQ(host->SpeakerFrequency(), 0);
  for (int i = 0; i < 500; ++i) host->WaitPoll();
  EXPECT_EQ(PlayedSoFar(), (std::vector<Played>{{400, 330}}));

  // The queue starts afresh behind the stop.
  sound::PlayTone(600, 1.0f);
  RunOut();
  const std::vector<RecordedEntry> expected = {{1, 400, 330}, {552, 600, 33}};
  EXPECT_EQ(host->SoundLog(), expected);
}

TEST_F(ToneQueueTest, BackgroundTonesNeverWaitAndAFullQueueLosesNothing) {
  sound::PlayTune("MB");
  // 38 go in at once; each one more waits for the player to take one out.
  for (int i = 0; i < 50; ++i) {
    sound::PlayTone(100 + i, 1.0f);
    const int64_t expected = i < sound::kQueueSize ? 0 : 1 + 33 * (i - sound::kQueueSize);
    EXPECT_EQ(host->Steps(), expected) << "tone " << i;
  }
  RunOut();
  const auto& log = host->SoundLog();
  ASSERT_EQ(log.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(log[i].frequency, 100 + i);
  EXPECT_EQ(log[0].step, 1);
  ExpectBackToBack();
}
