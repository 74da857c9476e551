// The window machine as the settings make it, on SDL's window-less "dummy" drivers: no sound
// device with --nosound, every timing kept; a close that does not end a kiosk.
#if __has_include(<SDL.h>)
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/failure.h"
#include "machine/sdl/sdl_machine.h"
#include "temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

class CountingTimer : public machine::StepTimerHandler {
 public:
  machine::StepOutput OnStep() override {
    steps.fetch_add(1);
    return {440, std::nullopt};
  }
  std::atomic<int64_t> steps{0};
};

class SdlSettingsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void TearDown() override {
    if (sdl) sdl->SetStepTimerHandler(nullptr);
    sdl.reset();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  void Open(const settings::Settings& chosen) {
    sdl = std::make_unique<machine::SdlMachine>(chosen);
  }
  // Steps the timer made while sound waits polled for `seconds`, and the seconds it took.
  double StepsPerSecond(double seconds) {
    const auto start = Clock::now();
    const int64_t before = timer.steps.load();
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) sdl->WaitPoll();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    return static_cast<double>(timer.steps.load() - before) / took;
  }
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  CountingTimer timer;
  std::unique_ptr<machine::SdlMachine> sdl;
};

settings::Settings NoSound() {
  settings::Settings chosen;
  chosen.noSound = true;
  return chosen;
}

TEST_F(SdlSettingsTest, NoSoundOpensNoDeviceAndKeepsTheTimersRate) {
  // The disk driver would write every sample to its file.
  const ScopedTempFolder folder("quortel-nosound");
  const std::string capture = (folder / "sound.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  Open(NoSound());
  sdl->SetStepTimerHandler(&timer);
  EXPECT_FALSE(sdl->AudioDeviceOpen());
  // Queuing a sound takes the audio lock, which wakes a resting device: there is none.
  sdl->LockAudio();
  sdl->UnlockAudio();
  EXPECT_FALSE(sdl->AudioDeviceOpen());
  const double silent = StepsPerSecond(0.4);
  EXPECT_FALSE(std::filesystem::exists(capture));

  // With sound the device's callback keeps the same rate: 1193180 / 2048 steps a second.
  sdl->SetStepTimerHandler(nullptr);
  sdl.reset();
  Open({});
  sdl->SetStepTimerHandler(&timer);
  ASSERT_TRUE(sdl->AudioDeviceOpen());
  const double sounding = StepsPerSecond(0.4);
  EXPECT_TRUE(std::filesystem::exists(capture));
  const double rate = 1193180.0 / 2048;
  EXPECT_NEAR(silent, rate, rate * 0.05);
  // The device takes whole buffers of 512 samples, ten milliseconds' worth at a time.
  EXPECT_NEAR(sounding, rate, rate * 0.1);
}

TEST_F(SdlSettingsTest, NoQuitIgnoresTheWindowsCloseButNotAQuit) {
  settings::Settings kiosk;
  kiosk.noQuit = true;
  Open(kiosk);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(close);
  EXPECT_NO_THROW(for (int i = 0; i < 5; ++i) sdl->PassSlot());
  Push(close);
  EXPECT_NO_THROW(sdl->WaitPoll());
  // SIGTERM and SIGINT come as SDL_QUIT: they still end it.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_THROW(sdl->PassSlot(), core::ProgramEnd);
}

}  // namespace
#endif
