// The SDL machine itself, on SDL's window-less "dummy" video driver.
#if __has_include(<SDL.h>)
#include "machine/sdl/sdl_machine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>

#include "core/failure.h"

namespace {

class SdlMachineTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

  void SetUp() override {
    sdl = std::make_unique<machine::SdlMachine>();
    sdl->ShowPlanes(machine::PlanesInOrder(planes.data()));
  }

  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  void Slots(int n) {
    for (int i = 0; i < n; ++i) sdl->PassSlot();
  }

  // Byte i of plane k is planes[k * kPlaneBytes + i].
  std::array<uint8_t, machine::kPlaneCount * machine::kPlaneBytes> planes{};
  std::unique_ptr<machine::SdlMachine> sdl;
};

TEST_F(SdlMachineTest, FortyPassSlotsTakeATenthOfASecond) {
  sdl->PassSlot();
  const auto start = std::chrono::steady_clock::now();
  Slots(40);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.097);
  EXPECT_LT(seconds, 1.0);  // generous: the tests run in parallel and may oversleep
}

TEST_F(SdlMachineTest, ALateSlotDoesNotLeaveABacklogToRushThrough) {
  sdl->PassSlot();
  SDL_Delay(100);  // 40 slots' worth of lateness
  const auto start = std::chrono::steady_clock::now();
  Slots(20);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.045);
}

TEST_F(SdlMachineTest, QuitEndsTheProgramWithStatusZero) {
  Slots(2);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  try {
    sdl->PassSlot();
    ADD_FAILURE() << "PassSlot went on after a quit";
  } catch (const core::ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
}

TEST_F(SdlMachineTest, ClosingTheWindowEndsTheProgramEvenWhileWaitingForSound) {
  Slots(2);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(close);
  try {
    sdl->WaitPoll();
    ADD_FAILURE() << "WaitPoll went on after the window closed";
  } catch (const core::ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
}

TEST_F(SdlMachineTest, PointerFollowsMotionAndButtonsThroughTheLetterbox) {
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resized.window.data1 = 1000;  // a 800x600 picture with 100-pixel bars left and right
  resized.window.data2 = 600;
  Push(resized);
  struct Case {
    int wx, wy, x, y;
  };
  for (const Case c : {Case{500, 300, 160, 100}, Case{100, 0, 0, 0}, Case{899, 599, 319, 199},
                       Case{20, 300, 0, 100}, Case{990, 300, 319, 100}}) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = c.wx;
    motion.motion.y = c.wy;
    Push(motion);
    sdl->PassSlot();
    const machine::HostPointer p = sdl->Pointer();
    EXPECT_EQ(p.x, c.x) << c.wx << "," << c.wy;
    EXPECT_EQ(p.y, c.y) << c.wx << "," << c.wy;
  }
  struct Button {
    Uint8 button;
    bool machine::HostPointer::*field;
  };
  for (const Button b : {Button{SDL_BUTTON_LEFT, &machine::HostPointer::left},
                         Button{SDL_BUTTON_RIGHT, &machine::HostPointer::right},
                         Button{SDL_BUTTON_MIDDLE, &machine::HostPointer::middle}}) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = b.button;
    press.button.x = 500;
    press.button.y = 300;
    Push(press);
    sdl->PassSlot();
    EXPECT_TRUE(sdl->Pointer().*b.field);
    const int held = sdl->Pointer().left + sdl->Pointer().right + sdl->Pointer().middle;
    EXPECT_EQ(held, 1);
    press.type = SDL_MOUSEBUTTONUP;
    Push(press);
    sdl->PassSlot();
    EXPECT_FALSE(sdl->Pointer().*b.field);
  }
}

TEST_F(SdlMachineTest, AnUnchangedFrameIsNotDrawnAgain) {
  Slots(40);  // 0.1 s: several frames due, one picture
  EXPECT_EQ(sdl->FramesRendered(), 1);
  planes[2 * machine::kPlaneBytes + 3999] = 0x10;
  Slots(10);
  EXPECT_EQ(sdl->FramesRendered(), 2);
  sdl->SetArrow(true, 10, 20);
  Slots(10);
  EXPECT_EQ(sdl->FramesRendered(), 3);
  sdl->SetArrow(true, 10, 20);
  Slots(10);
  EXPECT_EQ(sdl->FramesRendered(), 3);
  sdl->SetArrow(false, 10, 20);
  Slots(10);
  EXPECT_EQ(sdl->FramesRendered(), 4);
  sdl->SetArrow(false, 30, 40);  // a hidden arrow moving changes nothing on screen
  Slots(10);
  EXPECT_EQ(sdl->FramesRendered(), 4);
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  Push(exposed);
  Slots(10);
  EXPECT_EQ(sdl->FramesRendered(), 5);
}

TEST_F(SdlMachineTest, AChangeAfterAStillMomentShowsAtTheNextPass) {
  Slots(2);
  ASSERT_EQ(sdl->FramesRendered(), 1);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  // Each time more than a beat has gone by with nothing to draw; a beat that kept moving
  // would hold most of these changes back for a few passes. The pointer moves, so the
  // passes do not rest (a rest shows its frame at the end of its burst).
  for (int i = 0; i < 6; ++i) {
    motion.motion.x = 10 + i;
    Push(motion);
    Slots(10);  // 25 ms, a beat and a half
    const int64_t frames = sdl->FramesRendered();
    planes[machine::kPlaneBytes + 500 + i] ^= 0xFF;
    sdl->PassSlot();
    EXPECT_EQ(sdl->FramesRendered(), frames + 1) << "change " << i;
  }
}

TEST_F(SdlMachineTest, AChangeAtEveryPassStillShowsAtMostAFrameABeat) {
  Slots(2);
  const int64_t frames = sdl->FramesRendered();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 80; ++i) {
    planes[3 * machine::kPlaneBytes + i] ^= 0x01;
    sdl->PassSlot();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int64_t drawn = sdl->FramesRendered() - frames;
  EXPECT_GE(drawn, 6) << "0.2 s of changes";
  EXPECT_LE(drawn, static_cast<int64_t>(seconds * 60) + 2) << "over " << seconds << " s";
}

TEST_F(SdlMachineTest, AFramePassSlotAfterAReplacementShowsNothing) {
  Slots(10);
  ASSERT_EQ(sdl->FramesRendered(), 1);
  planes[0] = 0x80;
  SDL_Delay(20);  // a frame is due
  sdl->BeforeShownPageReplaced();
  EXPECT_EQ(sdl->FramesRendered(), 2);  // the page as it stood before the copy
  planes[0] = 0x40;                     // what the copy brought
  SDL_Delay(20);
  sdl->PassSlot();
  EXPECT_EQ(sdl->FramesRendered(), 2);
  Slots(10);
  EXPECT_EQ(sdl->FramesRendered(), 3);
}

}  // namespace
#endif
