// The emulated pointer driver on its own, called the way the gateway calls it.
#include "machine/pc/pointer_driver.h"

#include <gtest/gtest.h>

#include "machine/headless/headless_machine.h"

namespace {

using machine::DriverRange;
using machine::DriverRegisters;
using machine::HostPointer;

// googletest builds a new fixture for each test, so each starts with a new machine and driver:
// pointer hidden, full range, no calls counted.
class PointerDriverTest : public testing::Test {
 protected:
  // AX carries the function number, and the driver answers by changing the registers in place. The
  // tests use 1 to show, 2 to hide, 3 to read, 4 to set the position, and 7 and 8 for the
  // horizontal and vertical range. The host is passed along too, as the source of the hand's
  // position and the place where the arrow appears.
  DriverRegisters Call(int16_t ax, int16_t bx = 0, int16_t cx = 0, int16_t dx = 0) {
    DriverRegisters registers{ax, bx, cx, dx};
    host.Driver().Call(registers, host);
    return registers;
  }

  machine::HeadlessMachine host;
};

TEST_F(PointerDriverTest, ReadGivesButtonsAndVirtualPositionAndLeavesAxAlone) {
  struct Case {
    HostPointer pointer;
    DriverRegisters expected;
  };
  // The virtual screen is twice as wide as the picture but equally high, so x doubles and y stays:
  // 319, 199 reads as 638, 199. Left is bit 0 and right is bit 1.
  const Case cases[] = {
      {{0, 0, false, false, false}, {3, 0, 0, 0}},
      {{160, 100, true, false, false}, {3, 1, 320, 100}},
      {{319, 199, false, true, false}, {3, 2, 638, 199}},
      {{7, 9, true, true, false}, {3, 3, 14, 9}},
      // The middle button is bit 2 and reads as both of the others, held with them or not.
      {{1, 2, false, false, true}, {3, 7, 2, 2}},
      {{1, 2, true, false, true}, {3, 7, 2, 2}},
      {{1, 2, false, true, true}, {3, 7, 2, 2}},
      {{1, 2, true, true, true}, {3, 7, 2, 2}},
  };
  for (const Case& c : cases) {
    host.SetPointer(c.pointer);
    // What goes in as BX, CX and DX does not matter to a read.
    EXPECT_EQ(Call(3, 99, -5, 1234), c.expected) << c.pointer.x << "," << c.pointer.y;
  }
}

TEST_F(PointerDriverTest, LettingGoOfTheMiddleButtonLeavesTheButtonsTheHandStillHolds) {
  const struct {
    bool left, middle;
    int16_t buttons;
  } steps[] = {
      {true, false, 1}, {true, true, 7}, {true, false, 1}, {false, true, 7}, {false, false, 0}};
  // The position stays at 9, 9, so the buttons must be read afresh even when the hand hasn't
  // moved. The left bit that comes with the middle button must not outlast it.
  for (const auto& step : steps) {
    host.SetPointer({9, 9, step.left, false, step.middle});
    EXPECT_EQ(Call(3).bx, step.buttons) << step.left << step.middle;
  }
}

TEST_F(PointerDriverTest, UnknownFunctionsLeaveTheRegistersAsGiven) {
  for (const int16_t function : {0, 5, 9, 33, -1}) {
    const DriverRegisters given{function, 11, 22, 33};
    DriverRegisters registers = given;
    host.Driver().Call(registers, host);
    EXPECT_EQ(registers, given) << function;
  }
}

TEST_F(PointerDriverTest, RangeStartsAsTheWholeVirtualScreen) {
  EXPECT_EQ(host.Driver().Range(), (DriverRange{0, 639, 0, 199}));
  // A set position is clamped to the range as well. It can reach 639, which the hand can't, since
  // its doubled x is even.
  Call(4, 0, 900, -40);
  EXPECT_EQ(host.Driver().X(), 639);
  EXPECT_EQ(host.Driver().Y(), 0);
}

TEST_F(PointerDriverTest, ARangeThatExcludesThePointerMovesItInside) {
  host.SetPointer({300, 150});
  Call(3);
  ASSERT_EQ(host.Driver().X(), 600);
  // The new range takes effect within the call itself, before any read, and limits only its own
  // axis: y stays at 150 until function 8 is called.
  Call(7, 0, 40, 400);
  EXPECT_EQ(host.Driver().X(), 400);
  EXPECT_EQ(host.Driver().Y(), 150);
  Call(8, 0, 10, 100);
  EXPECT_EQ(host.Driver().Y(), 100);
  EXPECT_EQ(Call(3), (DriverRegisters{3, 0, 400, 100}));
  // The hand moves on: the pointer follows it inside the range and stops at its edges.
  struct Case {
    int hx, hy, x, y;
  };
  // The hand's position is absolute, not a movement added to the clamped pointer: 50 gives 100
  // straight after a stop at 400, and 319 gives 638, cut to 400.
  for (const Case c : {Case{50, 50, 100, 50}, Case{0, 0, 40, 10}, Case{319, 199, 400, 100},
                       Case{20, 100, 40, 100}}) {
    host.SetPointer({c.hx, c.hy});
    const DriverRegisters read = Call(3);
    EXPECT_EQ(read.cx, c.x) << c.hx << "," << c.hy;
    EXPECT_EQ(read.dx, c.y) << c.hx << "," << c.hy;
  }
}

TEST_F(PointerDriverTest, RangeBoundsGivenTheWrongWayRoundAreOrdered) {
  Call(7, 0, 500, 100);
  Call(8, 0, 150, 50);
  EXPECT_EQ(host.Driver().Range(), (DriverRange{100, 500, 50, 150}));
}

TEST_F(PointerDriverTest, ASetPositionStandsUntilTheHandMoves) {
  host.SetPointer({10, 10});
  // This read lets the driver see the hand at 10, 10 before the position is set, so the reads that
  // follow find it unmoved.
  Call(3);
  Call(4, 0, 7, 33);
  EXPECT_EQ(Call(3), (DriverRegisters{3, 0, 7, 33}));
  EXPECT_EQ(Call(3), (DriverRegisters{3, 0, 7, 33}));
  // One step in x brings back both coordinates from the hand: y returns from 33 to 10 although the
  // hand's y is the same.
  host.SetPointer({11, 10});
  EXPECT_EQ(Call(3), (DriverRegisters{3, 0, 22, 10}));
}

TEST_F(PointerDriverTest, ArrowIsDrawnAtThePointerInPicturePixelsOnlyWhileShown) {
  host.SetPointer({123, 45});
  Call(3);
  EXPECT_FALSE(host.ArrowVisible());  // a driver starts with its pointer hidden
  Call(1);
  EXPECT_TRUE(host.ArrowVisible());
  EXPECT_EQ(host.ArrowX(), 123);
  EXPECT_EQ(host.ArrowY(), 45);
  // The arrow moves with the set call itself, without waiting for a read.
  Call(4, 0, 201, 60);  // an odd driver x lies on picture pixel x / 2
  EXPECT_EQ(host.ArrowX(), 100);
  EXPECT_EQ(host.ArrowY(), 60);
  host.SetPointer({5, 6});
  Call(3);
  EXPECT_EQ(host.ArrowX(), 5);
  EXPECT_EQ(host.ArrowY(), 6);
  Call(2);
  EXPECT_FALSE(host.ArrowVisible());
}

TEST_F(PointerDriverTest, CountsItsCallsAndKeepsTheLastFunction) {
  Call(7, 0, 0, 638);
  Call(8, 0, 0, 199);
  EXPECT_EQ(host.Driver().Calls(), 2);
  EXPECT_EQ(host.Driver().LastFunction(), 8);
}

}  // namespace
