// The pointer as the program sees it: presence decided once, nested visibility, positions in
// screen pixels, -1/0 buttons and ranges.
#include <gtest/gtest.h>

#include "input/input_fixture.h"

namespace {

using input::DriverRegisters;
using input::PointerReading;

// Sets the device, position and buttons on the headless machine, calls the input functions, and
// compares what they return with input::State() and with the driver's own record of calls, range
// and visibility. The first call that would reach the driver settles whether one is present, and
// that answer stays in input::State() until input::Reset(), so a test must arrange the device
// before its first pointer call. The count of driver calls shows whether the driver was reached at
// all. In graphics modes the driver's x runs at twice the screen's, while y is the same in both.
int64_t DriverCalls(machine::HeadlessMachine* host) { return host->Driver().Calls(); }

TEST_F(InputTest, WithoutADeviceTheDriverIsNeverCalledAndButtonsStayReleased) {
  // This has to come before the first read, which is what settles presence.
  host->SetPointingDevice(false);
  host->SetPointer({100, 50, true, true, false});
  for (int k = 0; k < 3; ++k) {
    const PointerReading r = input::ReadPointer();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
  }
  input::ShowPointer();
  // The arguments are top, left, bottom and right, rows before columns.
  input::LimitPointer(0, 0, 199, 319);
  // Finding that no device exists is not counted as a driver call, so the count stays at zero
  // although driverProbed is set.
  EXPECT_EQ(DriverCalls(host), 0);
  EXPECT_TRUE(input::State().driverProbed);
  EXPECT_FALSE(input::State().driverPresent);
  EXPECT_FALSE(host->ArrowVisible());
  // A device that turns up later is not looked for again.
  host->SetPointingDevice(true);
  input::ReadPointer();
  EXPECT_EQ(DriverCalls(host), 0);
}

TEST_F(InputTest, WithoutADriverEachReadScalesThePreviousPositionAgain) {
  host->SetPointingDevice(false);
  // With no driver to fill in a position, a read starts from the one kept in State(), so seeding
  // it here sets the first input of the chain below.
  input::State().x = 100;
  input::State().y = 50;
  // Each read halves the x that the previous read left behind, with ties going to the even number:
  // 25 gives 12.5 and so 12, 3 gives 1.5 and so 2, and 1 gives 0.5 and so 0, where it stays.
  for (const int x : {50, 25, 12, 6, 3, 2, 1, 0, 0}) {
    const PointerReading r = input::ReadPointer();
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, 50);  // y is never scaled in a graphics mode
  }
}

TEST_F(InputTest, AFirstCallThatComesBackWithAxZeroLeavesTheDriverAbsentForGood) {
  DriverRegisters probe{0, 0, 0, 0};  // a function this driver does not know: AX stays 0
  input::CallPointerDriver(probe);
  // The probing call itself is counted. The read and the show that follow must leave the count at
  // one.
  EXPECT_EQ(DriverCalls(host), 1);
  EXPECT_TRUE(input::State().driverProbed);
  EXPECT_FALSE(input::State().driverPresent);
  host->SetPointer({100, 50, true, false, false});
  const PointerReading r = input::ReadPointer();
  EXPECT_EQ(r.left, 0);
  input::ShowPointer();
  EXPECT_EQ(DriverCalls(host), 1);
  // Registers come back as given.
  DriverRegisters read{3, 7, 8, 9};
  input::CallPointerDriver(read);
  EXPECT_EQ(read, (DriverRegisters{3, 7, 8, 9}));
}

TEST_F(InputTest, AReadAsTheFirstCallFindsTheDriverPresent) {
  host->SetPointer({100, 50, false, false, false});
  const PointerReading r = input::ReadPointer();
  EXPECT_TRUE(input::State().driverProbed);
  EXPECT_TRUE(input::State().driverPresent);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 50);
  // Decided once: a device that goes away later is still called.
  host->SetPointingDevice(false);
  input::ReadPointer();
  // Two reads make two calls: the first read doubles as the probe, with no separate call for it.
  EXPECT_EQ(DriverCalls(host), 2);
}

TEST_F(InputTest, VisibilityNestsFromHiddenAndNeverRisesAboveShown) {
  host->SetPointer({200, 120});
  struct Step {
    void (*call)();
    int counter;
    bool arrow;
  };
  // The counter starts at -1, and 0 is both the shown state and the ceiling. The repeated shows at
  // the start are therefore not saved up: one hide is enough to remove the arrow, and after two
  // hides (-2) the first show only reaches -1, so a second is needed.
  const Step steps[] = {
      {input::ShowPointer, 0, true},   {input::ShowPointer, 0, true},
      {input::HidePointer, -1, false}, {input::HidePointer, -2, false},
      {input::ShowPointer, -1, false}, {input::ShowPointer, 0, true},
      {input::ShowPointer, 0, true},   {input::HidePointer, -1, false},
  };
  EXPECT_EQ(host->Driver().Visibility(), -1);
  int k = 0;
  for (const Step& step : steps) {
    step.call();
    EXPECT_EQ(host->Driver().Visibility(), step.counter) << "step " << k;
    EXPECT_EQ(host->ArrowVisible(), step.arrow) << "step " << k;
    ++k;
  }
  // Nothing has read the pointer in this test, so the arrow's place comes from the host's position
  // alone.
  input::ShowPointer();
  EXPECT_EQ(host->ArrowX(), 200);
  EXPECT_EQ(host->ArrowY(), 120);
}

TEST_F(InputTest, ReadsKeepTheArrowOnThePointer) {
  input::ShowPointer();
  // The first two points are opposite corners of the 320 by 200 screen, so the edges are covered
  // as well as the inside.
  for (const machine::HostPointer p : {machine::HostPointer{0, 0}, machine::HostPointer{319, 199},
                                       machine::HostPointer{17, 101}}) {
    host->SetPointer(p);
    input::ReadPointer();
    EXPECT_TRUE(host->ArrowVisible());
    EXPECT_EQ(host->ArrowX(), p.x);
    EXPECT_EQ(host->ArrowY(), p.y);
  }
}

TEST_F(InputTest, OddDriverXRoundsHalvesToEven) {
  struct Case {
    int16_t driverX;
    int16_t x;
  };
  // The odd values fall on a half once divided by two: 1 is 0.5 and gives 0, 3 is 1.5 and gives 2,
  // 5 is 2.5 and gives 2, 637 is 318.5 and gives 318.
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{5, 2}, Case{7, 4},
                       Case{9, 4}, Case{637, 318}, Case{638, 319}}) {
    // The position is set through the driver, third register x and fourth y, because a host
    // position is doubled on its way in and could only give an even x.
    DriverRegisters set{machine::kSetPosition, 0, c.driverX, 77};
    input::CallPointerDriver(set);
    const PointerReading r = input::ReadPointer();
    EXPECT_EQ(r.x, c.x) << c.driverX;
    EXPECT_EQ(r.y, 77) << c.driverX;
  }
}

TEST_F(InputTest, ButtonsAreMinusOneWhilePressedAndTheMiddleOneIsBoth) {
  struct Case {
    bool left, right, middle;
    int16_t leftResult, rightResult;
  };
  const Case cases[] = {
      {false, false, false, 0, 0}, {true, false, false, -1, 0},  {false, true, false, 0, -1},
      {true, true, false, -1, -1}, {false, false, true, -1, -1}, {true, false, true, -1, -1},
      {true, true, true, -1, -1},
  };
  for (const Case& c : cases) {
    host->SetPointer({40, 30, c.left, c.right, c.middle});
    const PointerReading r = input::ReadPointer();
    EXPECT_EQ(r.left, c.leftResult) << c.left << c.right << c.middle;
    EXPECT_EQ(r.right, c.rightResult) << c.left << c.right << c.middle;
    // The state keeps the driver's raw bits, 1 for left, 2 for right and 7 for the middle, while
    // the reading carries only -1 or 0. Left with middle is 1 | 7 = 7.
    EXPECT_EQ(input::State().buttonWord, (c.left ? 1 : 0) | (c.right ? 2 : 0) | (c.middle ? 7 : 0));
  }
}

TEST_F(InputTest, EachReadAndEachKeyPollIsOnePassSlot) {
  const int64_t before = host->PassSlots();
  input::ReadPointer();
  input::ReadPointer();
  input::PollKey();
  EXPECT_EQ(host->PassSlots(), before + 3);
  host->SetPointingDevice(false);
  // Without this reset the driver found by the earlier reads would still count as present, and the
  // next read would not take the path without a driver.
  input::Reset();
  input::ReadPointer();  // without a driver the loops keep their pace all the same
  EXPECT_EQ(host->PassSlots(), before + 4);
}

TEST_F(InputTest, FullScreenLimitIsHorizontalFirstWithDoubledX) {
  input::LimitPointer(0, 0, 199, 319);
  // The range lists least and greatest x, then least and greatest y. The right edge 319 becomes
  // 638, and y is passed as it is.
  EXPECT_EQ(host->Driver().Range(), (machine::DriverRange{0, 638, 0, 199}));
  EXPECT_EQ(host->Driver().Calls(), 2);
  // Two calls were made and the last one set the vertical range, so the horizontal one came first.
  EXPECT_EQ(host->Driver().LastFunction(), machine::kVerticalRange);
}

TEST_F(InputTest, ALimitThatExcludesThePointerMovesItInside) {
  host->SetPointer({300, 150});
  input::ShowPointer();
  input::LimitPointer(10, 20, 100, 200);
  // Left 20 and right 200 double to 40 and 400. The pointer at x 300 is 600 to the driver, is held
  // at 400, and reads back as 200.
  EXPECT_EQ(host->Driver().Range(), (machine::DriverRange{40, 400, 10, 100}));
  EXPECT_EQ(host->ArrowX(), 200);  // the arrow moved with it, before any read
  EXPECT_EQ(host->ArrowY(), 100);
  PointerReading r = input::ReadPointer();
  EXPECT_EQ(r.x, 200);
  EXPECT_EQ(r.y, 100);
  // The range also holds for later host movements: x 5 is 10 to the driver, below 40, and so reads
  // as 20.
  host->SetPointer({5, 5});
  r = input::ReadPointer();
  EXPECT_EQ(r.x, 20);
  EXPECT_EQ(r.y, 10);
  host->SetPointer({150, 60});
  r = input::ReadPointer();
  EXPECT_EQ(r.x, 150);
  EXPECT_EQ(r.y, 60);
}

// Before the mode is entered the screen is the text mode: the pointer speaks in cells.
TEST_F(InputTest, InTheTextModePositionsAreCellsFromOneAndLimitsAreLoweredByEight) {
  // The fixture has already entered the graphics mode, so the display is put back first. The
  // assertion stops the test if that did not give mode 0, since the expected numbers below hold
  // only there.
  display::Reset();
  ASSERT_EQ(input::VideoModeNumber().screenModeNumber, 0);
  struct Case {
    int hx, hy;
    int16_t x, y;
  };
  // Driver x is twice the host's: 200 / 8 + 1 = 26; 50 / 8 + 1 = 7.25 -> 7; 4 / 8 + 1 = 1.5 -> 2.
  for (const Case c :
       {Case{100, 50, 26, 7}, Case{2, 4, 2, 2}, Case{0, 12, 1, 2}, Case{6, 20, 2, 4}}) {
    host->SetPointer({c.hx, c.hy});
    // Both axes are divided by eight here, and ties again go to even: y 12 is 2.5 and gives 2, y
    // 20 is 3.5 and gives 4.
    const PointerReading r = input::ReadPointer();
    EXPECT_EQ(r.x, c.x) << c.hx << "," << c.hy;
    EXPECT_EQ(r.y, c.y) << c.hx << "," << c.hy;
  }
  input::LimitPointer(8, 16, 199, 639);
  // Each limit is lowered by eight and x is not doubled: left 16 gives 8, right 639 gives 631, top
  // 8 gives 0, bottom 199 gives 191.
  EXPECT_EQ(host->Driver().Range(), (machine::DriverRange{8, 631, 0, 191}));
}

}  // namespace
