// The window at rest: its passes keep their rate but come in bursts, one wakeup for many;
// input brings back a wakeup a pass.
#if __has_include(<SDL.h>) && __has_include(<sys/resource.h>)
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdlib>

#include "machine/sdl/sdl_machine.h"

namespace {

// Each time this thread has waited: voluntary switches away from it.
long Wakeups() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(SdlPacingTest, RestingPassesComeInBurstsUntilInputArrives) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  machine::SdlMachine sdl;
  std::array<uint8_t, machine::kPlaneCount * machine::kPlaneBytes> planes{};
  sdl.ShowPlanes(machine::PlanesInOrder(planes.data()));
  sdl.PassSlot();

  auto start = std::chrono::steady_clock::now();
  long before = Wakeups();
  for (int i = 0; i < 200; ++i) sdl.PassSlot();
  const long resting = Wakeups() - before;
  EXPECT_GE(SecondsSince(start), 0.497);  // no pass before its slot
  EXPECT_LE(resting, 40) << "about 20 rests of 25 ms, not a wakeup for each of 200 passes";
  // A change made during the rest is still shown.
  planes[machine::kPlaneBytes + 100] = 0xff;
  const int64_t frames = sdl.FramesRendered();
  for (int i = 0; i < 20; ++i) sdl.PassSlot();
  EXPECT_EQ(sdl.FramesRendered(), frames + 1);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  motion.motion.y = 10;
  ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
  sdl.PassSlot();
  start = std::chrono::steady_clock::now();
  before = Wakeups();
  for (int i = 0; i < 100; ++i) sdl.PassSlot();
  // Passes the rest still owed may run at once, but no sooner than that.
  EXPECT_GE(SecondsSince(start), 0.247 - machine::kRestMicroseconds / 1e6);
  EXPECT_GE(Wakeups() - before, 60) << "after input each pass waits for its own slot";
}

}  // namespace
#endif
