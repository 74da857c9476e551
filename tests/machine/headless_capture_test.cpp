// The headless machine rendering its sound while its clock moves.
#include <gtest/gtest.h>

#include <cmath>

#include "machine/headless/headless_machine.h"
#include "machine/pc/speaker.h"
#include "machine/scripted_timer.h"

namespace {

using machine::HeadlessMachine;
using testing_timer::ScriptedTimer;

const std::vector<testing_timer::Entry> kEntries = {
    {0, 5}, {400, 33}, {0, 120}, {300, 33}, {880, 7}};

// The same mix of pass slots, sound-wait polls and plain advances, with capture switched on
// before any of them or part way.
std::vector<machine::RecordedEntry> Script(HeadlessMachine& host, int captureRate,
                                           int captureAfter) {
  ScriptedTimer timer(kEntries);
  host.SetStepTimerHandler(&timer);
  for (int i = 0; i < 400; ++i) {
    if (i == captureAfter) host.CaptureAudio(captureRate);
    switch (i % 3) {
      case 0:
        host.PassSlot();
        break;
      case 1:
        host.WaitPoll();
        break;
      default:
        host.Advance(777);
        break;
    }
  }
  host.SetStepTimerHandler(nullptr);
  return host.SoundLog();
}

TEST(HeadlessCaptureTest, TheSameStepsRunAndAreLoggedAlike) {
  HeadlessMachine plain;
  const auto expected = Script(plain, 0, -1);
  ASSERT_EQ(expected.size(), kEntries.size());
  for (int rate : {48000, 44100, 8000}) {
    for (int after : {0, 7, 200}) {
      HeadlessMachine host;
      EXPECT_EQ(Script(host, rate, after), expected) << rate << " Hz from poll " << after;
      EXPECT_EQ(host.Steps(), plain.Steps());
    }
  }
}

TEST(HeadlessCaptureTest, CapturedSamplesCoverTheClockAndHoldTheTones) {
  const int rate = 48000;
  HeadlessMachine host;
  host.CaptureAudio(rate);
  ScriptedTimer timer(kEntries);
  host.SetStepTimerHandler(&timer);
  host.WaitPoll();  // first step: the rest begins
  EXPECT_EQ(host.SoundLog().size(), 1u);
  host.Advance(500000);
  const auto& audio = host.CapturedAudio();
  // Every sample period that has begun is rendered.
  const double seconds = static_cast<double>(host.NowUnits()) / HeadlessMachine::kUnitsPerSecond;
  EXPECT_EQ(audio.size(), static_cast<size_t>(std::ceil(seconds * rate)));

  // Silent through the opening rest, the 400 Hz tone from step 6 (its band-limited edge
  // begins to rise the speaker's delay before the edge itself is heard).
  const double stepSix = 6 * 2048.0 / 1193180 * rate;
  const double toneStart = stepSix + machine::Speaker::kHalfStep;
  for (size_t i = 0; i + 1 < stepSix; ++i) ASSERT_EQ(audio[i], 0.0f) << i;
  float loudest = 0;
  for (size_t i = static_cast<size_t>(toneStart); i < toneStart + 33 * 2048.0 / 1193180 * rate;
       ++i) {
    loudest = std::max(loudest, std::abs(audio[i]));
  }
  EXPECT_GT(loudest, 0.1f);
}

TEST(HeadlessCaptureTest, RefusesRatesItCannotRender) {
  HeadlessMachine host;
  EXPECT_THROW(host.CaptureAudio(4000), std::invalid_argument);
  EXPECT_THROW(host.CaptureAudio(400000), std::invalid_argument);
}

}  // namespace
