// The window machine's speaker timer: kept by the audio device's callback when there is one,
// by the wall clock when there is none, and never by a busy wait.
#if __has_include(<SDL.h>)
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "machine/counting_timer.h"
#include "machine/sdl/sdl_machine.h"
#include "temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

class SdlAudioTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void TearDown() override {
    if (sdl) sdl->SetStepTimerHandler(nullptr);
    sdl.reset();
    unsetenv("SDL_AUDIODRIVER");
  }

  void Open(const char* audioDriver, const settings::Settings& chosen = {}) {
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    sdl = std::make_unique<machine::SdlMachine>(chosen);
  }

  // Waits as a foreground sound wait does, for `seconds`; returns the number of polls.
  int WaitFor(double seconds) {
    int polls = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      sdl->WaitPoll();
      ++polls;
    }
    return polls;
  }

  CountingTimer timer;
  std::unique_ptr<machine::SdlMachine> sdl;
};

// Silent at first, then a sound is queued: what the sound player tells the machine.
class IdleTimer : public machine::StepTimerHandler {
 public:
  machine::StepOutput OnStep() override {
    steps.fetch_add(1);
    if (sounding) return {440, std::nullopt};
    return {.frequency = 0, .started = std::nullopt, .idle = true};
  }
  std::atomic<int64_t> steps{0};
  std::atomic<bool> sounding{false};
};

TEST_F(SdlAudioTest, ASilentDeviceRestsAndOpensAgainForTheNextSound) {
  Open("dummy");
  IdleTimer idle;
  sdl->SetStepTimerHandler(&idle);
  ASSERT_TRUE(sdl->AudioDeviceKeepsTime());
  // Passes go on as the main screen's do; after three silent seconds the device rests and
  // the wall clock keeps the timer, without a backlog of steps.
  const auto start = Clock::now();
  while (sdl->AudioDeviceKeepsTime() && Clock::now() - start < std::chrono::seconds(6)) {
    sdl->PassSlot();
  }
  const double rested = std::chrono::duration<double>(Clock::now() - start).count();
  ASSERT_FALSE(sdl->AudioDeviceKeepsTime()) << "still open after " << rested << " s";
  EXPECT_GT(rested, 2.5);  // the dummy device runs a little ahead of the clock
  const int64_t atRest = idle.steps.load();
  for (int i = 0; i < 40; ++i) sdl->PassSlot();  // a tenth of a second
  EXPECT_GT(idle.steps.load(), atRest + 20);
  EXPECT_LT(idle.steps.load(), atRest + 120);
  // Queuing a sound takes the audio lock, which opens the device again.
  sdl->LockAudio();
  idle.sounding = true;
  sdl->UnlockAudio();
  EXPECT_TRUE(sdl->AudioDeviceKeepsTime());
  const int64_t woken = idle.steps.load();
  WaitFor(0.2);
  EXPECT_GT(idle.steps.load(), woken + 50);
  // While it sounds the device stays open.
  const auto sounding = Clock::now();
  while (Clock::now() - sounding < std::chrono::milliseconds(3500)) sdl->PassSlot();
  EXPECT_TRUE(sdl->AudioDeviceKeepsTime());
}

TEST_F(SdlAudioTest, TheDiskDriversCaptureIsNeverCutByARest) {
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  Open("disk");
  IdleTimer idle;
  sdl->SetStepTimerHandler(&idle);
  ASSERT_TRUE(sdl->AudioDeviceKeepsTime());
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::milliseconds(3500)) sdl->PassSlot();
  EXPECT_TRUE(sdl->AudioDeviceKeepsTime());
  unsetenv("SDL_DISKAUDIOFILE");
}

TEST_F(SdlAudioTest, TheDevicesCallbackKeepsTheTimerOnItsOwnThread) {
  Open("dummy");
  EXPECT_FALSE(sdl->AudioDeviceOpen());  // until the program hands over its timer
  sdl->SetStepTimerHandler(&timer);
  ASSERT_TRUE(sdl->AudioDeviceOpen());
  const int polls = WaitFor(0.3);
  // 582.6 steps a second; the dummy device takes a buffer every 10.7 ms.
  EXPECT_GT(timer.steps.load(), 100);
  EXPECT_LT(timer.steps.load(), 260);
  EXPECT_TRUE(timer.offMainThread.load());
  EXPECT_LT(polls, 1000) << "the wait spins";

  // Holding the audio lock holds the timer off.
  sdl->LockAudio();
  const int64_t held = timer.steps.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(timer.steps.load(), held);
  sdl->UnlockAudio();
  WaitFor(0.06);
  EXPECT_GT(timer.steps.load(), held);
}

TEST_F(SdlAudioTest, WithoutADeviceTheWallClockKeepsTheTimerSilently) {
  Open("no-such-audio-driver");
  sdl->SetStepTimerHandler(&timer);
  ASSERT_FALSE(sdl->AudioDeviceOpen());
  const auto start = Clock::now();
  const int polls = WaitFor(0.3);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double expected = seconds * 1193180 / 2048;
  EXPECT_NEAR(static_cast<double>(timer.steps.load()), expected, 10);
  EXPECT_FALSE(timer.offMainThread.load());
  // Each poll rests until the next step (1.7 ms) or a millisecond, whichever comes first.
  EXPECT_LT(polls, 1000) << "the wait spins";
  EXPECT_GT(polls, 100);
}

TEST_F(SdlAudioTest, NoSoundOpensNoDeviceAndKeepsTheTimersRate) {
  // The disk driver would write every sample to its file.
  const ScopedTempFolder folder("quortel-nosound");
  const std::string capture = (folder / "sound.raw").string();
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  settings::Settings silent;
  silent.noSound = true;
  Open("disk", silent);
  sdl->SetStepTimerHandler(&timer);
  EXPECT_FALSE(sdl->AudioDeviceOpen());
  // Queuing a sound takes the audio lock, which wakes a resting device: there is none.
  sdl->LockAudio();
  sdl->UnlockAudio();
  EXPECT_FALSE(sdl->AudioDeviceOpen());
  // Steps a second while sound waits poll.
  const auto rateOver = [this](double seconds) {
    const int64_t before = timer.steps.load();
    const auto start = Clock::now();
    WaitFor(seconds);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    return static_cast<double>(timer.steps.load() - before) / took;
  };
  const double withoutSound = rateOver(0.4);
  EXPECT_FALSE(std::filesystem::exists(capture));

  // With sound the device's callback keeps the same rate: 1193180 / 2048 steps a second.
  sdl->SetStepTimerHandler(nullptr);
  sdl.reset();
  Open("disk");
  sdl->SetStepTimerHandler(&timer);
  ASSERT_TRUE(sdl->AudioDeviceOpen());
  const double withSound = rateOver(0.4);
  EXPECT_TRUE(std::filesystem::exists(capture));
  unsetenv("SDL_DISKAUDIOFILE");
  const double rate = 1193180.0 / 2048;
  EXPECT_NEAR(withoutSound, rate, rate * 0.05);
  // The device takes whole buffers of 512 samples, ten milliseconds' worth at a time.
  EXPECT_NEAR(withSound, rate, rate * 0.1);
}

}  // namespace
#endif
