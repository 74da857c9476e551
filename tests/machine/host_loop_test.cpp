// The loop every host runs, on a host the test scripts: a clock that moves only when the host
// waits or the test says the program was busy, and every wait and frame written down.
#include "machine/host/host_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using machine::HostWait;

class ScriptedLoop : public machine::HostLoop {
 public:
  explicit ScriptedLoop(int64_t longestBusy)
      : HostLoop({.hands = {},
                  .clock = machine::LoopClock::kWall,
                  .openOutput = [] { return std::unique_ptr<machine::AudioOutput>(); },
                  .longestBusy = longestBusy}) {}

  int64_t NowMicroseconds() override { return now; }
  machine::HostPointer Pointer() override { return Look(0, 0); }
  bool PointingDevicePresent() override { return true; }

  int64_t now = 0;
  std::vector<HostWait> waits;
  int presents = 0;

 private:
  void PumpEvents() override {}
  void Wait(HostWait how, int64_t from, int64_t until) override {
    waits.push_back(how);
    now = std::max(from, until);
  }
  bool Present(const machine::PlaneView&, const machine::ArrowState&) override {
    ++presents;
    return true;
  }
};

int Count(const std::vector<HostWait>& waits, HostWait how) {
  return static_cast<int>(std::count(waits.begin(), waits.end(), how));
}

// A program busy for 30 ms between passes never lets a pass wait; a host that must get its
// thread back (the web app, every 20 ms) still gets a wait at each pass, and the window none.
TEST(HostLoopTest, ABusyProgramStillYieldsToAHostThatAsks) {
  for (const int64_t longestBusy : {int64_t{0}, int64_t{20000}}) {
    ScriptedLoop host(longestBusy);
    for (int pass = 0; pass < 10; ++pass) {
      host.now += 30000;
      host.PassSlot();
    }
    EXPECT_EQ(Count(host.waits, HostWait::kBusy), longestBusy > 0 ? 10 : 0) << longestBusy;
    EXPECT_EQ(Count(host.waits, HostWait::kSleep) + Count(host.waits, HostWait::kForInput), 0);
  }
}

// QUORTEL_TRACE=1 writes a line for each pass, wait and present to stderr; unset, nothing.
TEST(HostLoopTest, TheTraceWritesPassesWaitsAndPresentsOnlyWhenAsked) {
  for (const bool traced : {false, true}) {
    if (traced) {
      setenv("QUORTEL_TRACE", "1", 1);
    } else {
      unsetenv("QUORTEL_TRACE");
    }
    ScriptedLoop host(0);
    const std::array<uint8_t, machine::kPlaneBytes> plane{};
    host.ShowPlanes({{plane.data(), plane.data(), plane.data(), plane.data()}});
    testing::internal::CaptureStderr();
    host.PassSlot();
    host.PassSlot();
    const std::string written = testing::internal::GetCapturedStderr();
    unsetenv("QUORTEL_TRACE");
    EXPECT_GT(host.presents, 0);
    if (!traced) {
      EXPECT_EQ(written, "");
      continue;
    }
    for (const char* line :
         {"quortel-trace: pass ", "quortel-trace: wait rest ", "quortel-trace: present drawn "}) {
      EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
    }
  }
}

}  // namespace
