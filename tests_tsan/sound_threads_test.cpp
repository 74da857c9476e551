// Tones and tunes appended from the program's thread while another thread runs the player:
// every entry arrives, in order, and ThreadSanitizer sees no unguarded access.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "machine/machine.h"
#include "sound/sound.h"
#if QUORTEL_TSAN_SDL
#include "machine/sdl/sdl_machine.h"
#endif

namespace {

using namespace std::chrono_literals;

struct Played {
  int frequency = 0;
  int steps = 0;
  bool gap = false;
  bool operator==(const Played&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Played& p) {
  return out << "{" << p.frequency << " Hz, " << p.steps << (p.gap ? " steps, gap}" : " steps}");
}

// Passes the player's steps on and keeps every entry that starts; runs under the audio lock.
class Recorder : public machine::StepTimerHandler {
 public:
  machine::StepOutput OnStep() override {
    const machine::StepOutput out = sound::Player().OnStep();
    if (out.started)
      played.push_back({out.started->frequency, out.started->steps, out.started->gap});
    return out;
  }
  std::vector<Played> played;
};

// A machine whose speaker timer is a thread of its own, stepping faster than real time.
class ThreadedMachine : public machine::Machine {
 public:
  ThreadedMachine() : timer_([this] { Tick(); }) {}
  ~ThreadedMachine() override {
    running_ = false;
    timer_.join();
  }

  void PassSlot() override { std::this_thread::sleep_for(20us); }
  void WaitPoll() override { std::this_thread::sleep_for(20us); }
  void BeforeShownPageReplaced() override {}
  void ShowPlanes(const machine::PlaneView&) override {}
  void SetArrow(bool, int, int) override {}
  machine::HostPointer Pointer() override { return {}; }
  bool PointingDevicePresent() override { return true; }
  int64_t NowMicroseconds() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void SetStepTimerHandler(machine::StepTimerHandler* handler) override {
    std::lock_guard lock(mutex_);
    handler_ = handler;
  }
  void LockAudio() override { mutex_.lock(); }
  void UnlockAudio() override { mutex_.unlock(); }

 private:
  void Tick() {
    while (running_) {
      {
        std::lock_guard lock(mutex_);
        if (handler_) handler_->OnStep();
      }
      std::this_thread::sleep_for(10us);
    }
  }

  std::mutex mutex_;
  machine::StepTimerHandler* handler_ = nullptr;
  std::atomic<bool> running_{true};
  std::thread timer_;
};

// Appends `tones` tones of distinct pitches, a short tune after every tenth, and waits until
// the queue has played out; returns what should have played.
std::vector<Played> PlayMany(int tones, float duration, int steps) {
  std::vector<Played> expected;
  for (int i = 0; i < tones; ++i) {
    sound::PlayTone(200 + 7 * i, duration);
    expected.push_back({200 + 7 * i, steps, false});
    if (i % 10 == 9) {
      // Legato sixteenths at tempo 120: 50 units, 75 steps, no gap.
      sound::PlayTune("T120MLL16O2CDE");
      expected.push_back({262, 75, false});
      expected.push_back({294, 75, false});
      expected.push_back({330, 75, false});
    }
  }
  machine::Machine& host = machine::Host();
  const auto give_up = std::chrono::steady_clock::now() + 60s;
  while ((sound::WaitingEntries() != 0 || sound::StepsLeft() != 0) &&
         std::chrono::steady_clock::now() < give_up) {
    host.WaitPoll();
  }
  return expected;
}

TEST(SoundThreads, EntriesAppendedWhileATimerThreadPlaysArriveInOrder) {
  machine::Install(std::make_unique<ThreadedMachine>());
  sound::Reset();
  Recorder recorder;
  machine::Host().SetStepTimerHandler(&recorder);
  // 0.5 tick: 11 units, 16 steps.
  const auto expected = PlayMany(300, 0.5f, 16);
  machine::Host().SetStepTimerHandler(nullptr);
  machine::Install(nullptr);
  EXPECT_EQ(recorder.played, expected);
}

#if QUORTEL_TSAN_SDL
TEST(SoundThreads, TheAudioDevicesCallbackPlaysWhatTheProgramAppends) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto sdl = std::make_unique<machine::SdlMachine>();
  machine::SdlMachine& host = *sdl;
  machine::Install(std::move(sdl));
  sound::Reset();
  Recorder recorder;
  host.SetStepTimerHandler(&recorder);
  ASSERT_TRUE(host.AudioDeviceOpen());
  // 0.2 tick: 4 units, 6 steps, about 10 ms each.
  const auto expected = PlayMany(40, 0.2f, 6);
  host.SetStepTimerHandler(nullptr);
  machine::Install(nullptr);
  EXPECT_EQ(recorder.played, expected);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
