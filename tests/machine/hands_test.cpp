// The hand as the program sees it: click to drag, the chord wait and the keyboard pointer, on
// their own and put together as every host takes them.
#include "machine/host/hands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using machine::ButtonChange;
using machine::ButtonChanges;
using machine::ChordWait;
using machine::HandEvent;
using machine::Hands;
using machine::KeyboardPointer;
using machine::PointerKey;
using machine::PointerStep;

// "L+" a press of the left button, "R-" a release of the right, in order.
std::string Written(const ButtonChanges& changes) {
  std::string text;
  for (const ButtonChange& c : changes)
    text += std::string("LMR").substr(c.button, 1) + (c.down ? "+" : "-");
  return text;
}

TEST(ChordWaitTest, AFirstPressWaitsForTheOtherAndAQuickClickIsStillSeen) {
  constexpr int64_t kWait = 80000;
  enum Op { kPress, kRelease, kDue, kRead };
  struct Step {
    Op op;
    int button;  // 0 left, 1 middle, 2 right
    int64_t at;
    const char* out;  // what the program's buttons do
  };
  struct Case {
    const char* what;
    int64_t wait;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"no wait: every change at once",
       0,
       {{kPress, 0, 0, "L+"}, {kPress, 2, 30000, "R+"}, {kRelease, 0, 40000, "L-"}}},
      {"left, right 30 ms later: both together",
       kWait,
       {{kPress, 0, 0, ""}, {kDue, 0, 29999, ""}, {kPress, 2, 30000, "L+R+"}}},
      {"right, left 30 ms later: both together",
       kWait,
       {{kPress, 2, 0, ""}, {kPress, 0, 30000, "R+L+"}}},
      {"alone, it comes when its wait is over",
       kWait,
       {{kPress, 0, 1000, ""},
        {kDue, 0, 80999, ""},
        {kDue, 0, 81000, "L+"},
        {kRelease, 0, 90000, "L-"}}},
      {"a quick click: the press at its release, the release after a read",
       kWait,
       {{kPress, 0, 0, ""},
        {kRelease, 0, 20000, "L+"},
        {kDue, 0, 25000, ""},
        {kRead, 0, 25000, ""},
        {kDue, 0, 26000, "L-"}}},
      {"pressed again before that release came: one press",
       kWait,
       {{kPress, 0, 0, ""},
        {kRelease, 0, 10000, "L+"},
        {kPress, 0, 15000, ""},
        {kRead, 0, 16000, ""},
        {kDue, 0, 17000, ""},
        {kRelease, 0, 50000, "L-"}}},
      {"right during a drag: an undo at once",
       kWait,
       {{kPress, 0, 0, ""},
        {kDue, 0, 80000, "L+"},
        {kPress, 2, 200000, "R+"},
        {kRelease, 2, 300000, "R-"}}},
      {"the middle button never waits", kWait, {{kPress, 1, 0, "M+"}, {kRelease, 1, 5, "M-"}}},
  };
  for (const Case& c : cases) {
    ChordWait chord(c.wait);
    for (const Step& step : c.steps) {
      ButtonChanges out;
      switch (step.op) {
        case kPress:
        case kRelease:
          chord.Change({step.button, step.op == kPress}, step.at, out);
          break;
        case kDue:
          chord.Due(step.at, out);
          break;
        case kRead:
          chord.ButtonsRead();
          break;
      }
      EXPECT_EQ(Written(out), step.out) << c.what << " at " << step.at;
    }
  }
}

TEST(KeyboardPointerTest, AHeldKeyStepsOnceThenGlidesEverFaster) {
  constexpr int64_t tick = KeyboardPointer::kTick;
  constexpr int64_t after = KeyboardPointer::kGlideAfter;
  struct Case {
    int64_t held;
    int64_t distance;
  };
  // A pixel a tick for 8 ticks, two for the next 8, ... six from the 41st on.
  const Case cases[] = {{0, 0},
                        {after - 1, 0},
                        {after, 1},
                        {after + tick, 2},
                        {after + 7 * tick, 8},
                        {after + 8 * tick, 10},
                        {after + 39 * tick, 120},
                        {after + 40 * tick, 126},
                        {after + 50 * tick, 186}};
  for (const Case& c : cases) {
    EXPECT_EQ(KeyboardPointer::GlideDistance(c.held), c.distance) << c.held;
  }

  KeyboardPointer keys(true);
  EXPECT_TRUE(keys.Press(PointerKey::kRight, 1000));
  EXPECT_EQ(keys.TakeStep(1000), (PointerStep{1, 0}));  // the press's own step
  EXPECT_EQ(keys.TakeStep(1000 + after - 1), (PointerStep{0, 0}));
  EXPECT_EQ(keys.TakeStep(1000 + after + tick), (PointerStep{2, 0}));
  // Down added: it steps once and steers the glide, which keeps its speed.
  EXPECT_TRUE(keys.Press(PointerKey::kDown, 1000 + after + tick));
  EXPECT_EQ(keys.TakeStep(1000 + after + 2 * tick), (PointerStep{1, 2}));
  // Left with Right cancels across.
  EXPECT_TRUE(keys.Press(PointerKey::kLeft, 1000 + after + 2 * tick));
  EXPECT_EQ(keys.TakeStep(1000 + after + 3 * tick), (PointerStep{-1, 1}));
  for (PointerKey key : {PointerKey::kLeft, PointerKey::kRight, PointerKey::kDown})
    EXPECT_TRUE(keys.Release(key));
  EXPECT_EQ(keys.TakeStep(1000 + after + 90 * tick), (PointerStep{0, 0}));
  // A new hold starts slow again, and a keypad diagonal moves both ways.
  EXPECT_TRUE(keys.Press(PointerKey::kUpLeft, 9000000));
  EXPECT_EQ(keys.TakeStep(9000000 + after), (PointerStep{-2, -2}));
}

TEST(KeyboardPointerTest, WhileTheProgramReadsTextEveryKeyTypes) {
  KeyboardPointer off(false);
  EXPECT_FALSE(off.Press(PointerKey::kLeftButton, 0));

  KeyboardPointer keys(true);
  int64_t polls = 0;
  keys.PassBegins(polls);
  EXPECT_FALSE(keys.ReadingText());
  keys.PassBegins(++polls);  // the last pass polled the keys
  EXPECT_TRUE(keys.ReadingText());
  EXPECT_FALSE(keys.Press(PointerKey::kLeftButton, 0));  // Space types a blank
  keys.PassBegins(polls);  // a pointer read between two key polls, as the title has them
  EXPECT_TRUE(keys.ReadingText());
  keys.PassBegins(polls);
  EXPECT_FALSE(keys.ReadingText());
  // The Space that typed lets go without a click; a new one clicks.
  EXPECT_FALSE(keys.Release(PointerKey::kLeftButton));
  EXPECT_TRUE(keys.Press(PointerKey::kLeftButton, 0));
  EXPECT_TRUE(keys.Holds(PointerKey::kLeftButton));
  EXPECT_EQ(keys.TakeStep(500000), (PointerStep{0, 0}));  // a button key moves nothing
  EXPECT_TRUE(keys.Release(PointerKey::kLeftButton));
}

// The buttons a sequence of hand events leaves the program, and click to drag's hold, after
// each event.
struct HandStep {
  HandEvent event;
  bool canvas;
  const char* buttons;  // "L.R": left and right down, "...": none
  bool latched;
};

std::string Buttons(const machine::HostPointer& p) {
  return std::string(p.left ? "L" : ".") + (p.middle ? "M" : ".") + (p.right ? "R" : ".");
}

TEST(HandsTest, ClickToDragHoldsTheLeftButtonOnlyOnTheCanvas) {
  const auto Mouse = HandEvent::Mouse;
  const auto Key = HandEvent::Key;
  struct Case {
    const char* what;
    settings::HandSettings chosen;
    std::vector<HandStep> steps;
  };
  settings::HandSettings drag;
  drag.clickToDrag = true;
  settings::HandSettings dragKeys = drag;
  dragKeys.keyboard = true;
  const Case cases[] = {
      {"off: the mouse's buttons as they are",
       {},
       {{Mouse(0, true), true, "L..", false}, {Mouse(0, false), true, "...", false}}},
      {"a click holds until the next click",
       drag,
       {{Mouse(0, true), true, "L..", true},
        {Mouse(0, false), true, "L..", true},
        {Mouse(0, true), true, "...", false},
        {Mouse(0, false), true, "...", false}}},
      {"on the main screen a click is a click",
       drag,
       {{Mouse(0, true), false, "L..", false}, {Mouse(0, false), false, "...", false}}},
      {"a press from the main screen held into the tool ends at its release",
       drag,
       {{Mouse(0, true), false, "L..", false}, {Mouse(0, false), true, "...", false}}},
      {"a right click ends the held drag and is itself",
       drag,
       {{Mouse(0, true), true, "L..", true},
        {Mouse(0, false), true, "L..", true},
        {Mouse(2, true), true, "..R", false},
        {Mouse(2, false), true, "...", false}}},
      {"the middle button beside a held drag",
       drag,
       {{Mouse(0, true), true, "L..", true},
        {Mouse(0, false), true, "L..", true},
        {Mouse(1, true), true, "LM.", true}}},
      {"Space toggles as a click does",
       dragKeys,
       {{Key(PointerKey::kLeftButton, true), true, "L..", true},
        {Key(PointerKey::kLeftButton, false), true, "L..", true},
        {Key(PointerKey::kLeftButton, true), true, "...", false}}},
  };
  for (const Case& c : cases) {
    Hands hands(c.chosen);
    machine::PointerDriver driver;
    for (const HandStep& step : c.steps) {
      hands.Latching(step.canvas, 0);
      hands.Take(step.event, 0);
      EXPECT_EQ(Buttons(hands.Look(0, 0, driver, 0).pointer), step.buttons) << c.what;
      EXPECT_EQ(hands.LatchHeld(), step.latched) << c.what;
    }
  }
  // Leaving the canvas lets go of a held button.
  Hands hands(drag);
  machine::PointerDriver driver;
  hands.Latching(true, 0);
  hands.Take(Mouse(0, true), 0);
  hands.Take(Mouse(0, false), 0);
  hands.Latching(false, 0);
  EXPECT_EQ(Buttons(hands.Look(0, 0, driver, 0).pointer), "...");
}

TEST(HandsTest, WhatWouldReleaseAButtonIsKnownBeforeItIsTaken) {
  // A host holds such an event back until the program has read the press it ends.
  settings::HandSettings drag;
  drag.clickToDrag = true;
  drag.keyboard = true;
  Hands hands(drag);
  hands.Latching(true, 0);
  EXPECT_EQ(hands.Releases(HandEvent::Mouse(0, true), 0), std::nullopt);
  hands.Take(HandEvent::Mouse(0, true), 0);
  EXPECT_EQ(hands.Releases(HandEvent::Mouse(0, false), 0), std::nullopt);
  hands.Take(HandEvent::Mouse(0, false), 0);
  EXPECT_EQ(hands.Releases(HandEvent::Mouse(0, true), 0), 0);
  EXPECT_EQ(hands.Releases(HandEvent::Key(PointerKey::kLeftButton, true), 0), 0);
  EXPECT_EQ(hands.Releases(HandEvent::Mouse(2, true), 0), 0);  // the right lets go of it
  // Asking changed nothing.
  EXPECT_TRUE(hands.LatchHeld());
}

TEST(HandsTest, APressThatWaitedIsReadWhereItBegan) {
  settings::HandSettings wait;
  wait.chordWaitMs = 80;
  Hands hands(wait);
  machine::PointerDriver driver;
  hands.Look(10, 20, driver, 0);
  hands.Take(HandEvent::Mouse(0, true), 1000);
  machine::HostPointer p = hands.Look(30, 20, driver, 50000).pointer;
  EXPECT_EQ(Buttons(p), "...");
  EXPECT_EQ(p.x, 30);
  p = hands.Look(35, 20, driver, 81000).pointer;
  EXPECT_EQ(Buttons(p), "L..");
  EXPECT_EQ(p.x, 10);
  p = hands.Look(36, 20, driver, 82000).pointer;
  EXPECT_EQ(Buttons(p), "L..");
  EXPECT_EQ(p.x, 36);
  // A move and a press together (a tap, a touch): the press begins where the move went.
  hands.Take(HandEvent::Mouse(0, false), 90000);
  hands.HostPointerMoved(50, 60);
  hands.Take(HandEvent::Mouse(0, true), 90000);
  p = hands.Look(55, 60, driver, 200000).pointer;
  EXPECT_EQ(Buttons(p), "L..");
  EXPECT_EQ(p.x, 50);
}

TEST(HandsTest, TheKeysMoveThePointerFromWhereTheDriverHasIt) {
  settings::HandSettings keyboard;
  keyboard.keyboard = true;
  Hands hands(keyboard);
  machine::PointerDriver driver;  // in the middle: 320, 100 in its own counting
  hands.Take(HandEvent::Key(PointerKey::kUpRight, true), 0);
  machine::HostPointer p = hands.Look(10, 20, driver, 0).pointer;
  EXPECT_EQ(p.x, 161);
  EXPECT_EQ(p.y, 99);
  // Held against the picture's edge it stays on it.
  hands.Take(HandEvent::Key(PointerKey::kUpRight, false), 0);
  hands.Take(HandEvent::Key(PointerKey::kUp, true), 0);
  p = hands.Look(10, 20, driver, 10 * KeyboardPointer::kGlideAfter).pointer;
  EXPECT_EQ(p.y, 0);
  // The mouse moved: it is where the mouse is again.
  hands.HostPointerMoved(10, 20);
  hands.Take(HandEvent::Key(PointerKey::kUp, false), 0);
  p = hands.Look(10, 20, driver, 11 * KeyboardPointer::kGlideAfter).pointer;
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
}

}  // namespace
