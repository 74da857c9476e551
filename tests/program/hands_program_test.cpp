// The whole program for hands that cannot hold a button, or without a mouse: click to drag,
// the keyboard pointer, the chord wait and smooth strokes, on the replay machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "display/display.h"
#include "machine/host/keyboard_pointer.h"
#include "program/program_driver.h"
#include "shell/layout.h"
#include "shell/shell.h"

namespace {

using controls::ControlPoint;
using program_test::At;
using program_test::Button;
using program_test::Session;

constexpr int kStep = program_test::kDragStepMs;

display::Page PicturePage() { return display::State().pages[5]; }

// Pixels of row y from x0 to x1 that are not white.
int PaintedInRow(int y, int x0, int x1) {
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += Session::Pixel(5, x, y) != 15;
  return n;
}

// The moves of a drag from `from` to `to` in `steps` steps, kStep apart, without the buttons.
void MoveAlong(Session& s, At from, At to, int steps) {
  for (int i = 1; i <= steps; ++i) {
    s.MoveTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    s.Wait(kStep);
  }
}

TEST(HandsProgramTest, ClickToDragDrawsWhatAHeldButtonDraws) {
  settings::Settings drag;
  drag.clickToDrag = true;
  const At from{40, 60}, to{120, 140};
  for (const shell::Control tool :
       {shell::Control::Line, shell::Control::Rectangle, shell::Control::Brush}) {
    SCOPED_TRACE(static_cast<int>(tool));
    Session held;
    held.Start().Click(ControlPoint(tool)).Wait(500);
    held.MoveTo(from).Press().Wait(kStep);
    MoveAlong(held, from, to, 8);
    held.Release().Wait(100).RightClick(to.x, to.y).Wait(500);
    held.Run();
    const display::Page byHolding = PicturePage();
    ASSERT_GT(program_test::PixelsNotColour(5, 15), 50);

    // The same strokes with a click at each end and nothing held between.
    Session clicked;
    clicked.Start().Click(ControlPoint(tool)).Wait(500);
    clicked.Click(from.x, from.y).Wait(kStep);
    MoveAlong(clicked, from, to, 8);
    clicked.Click(to.x, to.y).Wait(100).RightClick(to.x, to.y).Wait(500);
    clicked.Run(drag);
    EXPECT_TRUE(PicturePage() == byHolding);
    EXPECT_FALSE(clicked.Machine().LatchHeld());
  }
}

TEST(HandsProgramTest, ClickToDragHoldsOnlyOnTheCanvas) {
  // The click on the tool's button is a click (held, the main screen would start it again);
  // the one on the canvas holds.
  settings::Settings drag;
  drag.clickToDrag = true;
  Session s;
  s.Start().Click(ControlPoint(shell::Control::Brush)).Wait(500);
  s.Click(100, 100).Wait(200).MoveTo(140, 100).Wait(200);
  s.Run(drag);
  EXPECT_TRUE(s.Machine().LatchHeld());
  EXPECT_EQ(PaintedInRow(100, 100, 140), 41);
}

// The brush's 13 by 11 box.
void PickTheBox(Session& s) { s.Click(controls::BrushShapePoint(1)).Wait(500); }

TEST(HandsProgramTest, TheKeyboardMovesThePointerAndPaints) {
  settings::Settings keyboard;
  keyboard.keyboard = true;
  Session s;
  // Space at the title is a key there, as ever: it ends the wait.
  s.Wait(program_test::kTitleShownMs).KeyDown("Space").Wait(50).KeyUp("Space");
  s.Wait(program_test::kMainScreenMs - program_test::kTitleShownMs);
  PickTheBox(s);
  s.Click(ControlPoint(shell::Control::Brush)).Wait(500);
  s.MoveTo(60, 100).Wait(50);
  // Space held paints, Right held glides, Backspace leaves.
  constexpr int kHeldMs = 600;
  s.KeyDown("Space").Wait(50).KeyDown("Right").Wait(kHeldMs).KeyUp("Right").Wait(50);
  s.KeyUp("Space").Wait(50).KeyDown("Backspace").Wait(50).KeyUp("Backspace").Wait(500);
  s.Run(keyboard);
  ASSERT_EQ(s.Outcome().end, replay::RunEnd::ScriptOver);
  const int end = s.Machine().Driver().X() / 2;
  EXPECT_EQ(s.Machine().Driver().Y(), 100);
  // One pixel at the press, then the glide up to the last read before the key came up.
  const int64_t held = int64_t{kHeldMs} * 1000;
  EXPECT_GE(end - 60, 1 + machine::KeyboardPointer::GlideDistance(held - 2500));
  EXPECT_LE(end - 60, 1 + machine::KeyboardPointer::GlideDistance(held));
  // An unbroken band of the brush's box, 13 wide, from the start to the end.
  EXPECT_EQ(PaintedInRow(100, 54, end + 6), end + 6 - 54 + 1);
  EXPECT_EQ(PaintedInRow(100, end + 7, 319), 0);
  // Back on the main screen: Backspace was the right button, not a key.
  EXPECT_TRUE(s.Machine().Keys().Empty());
  EXPECT_EQ(Session::Pixel(0, 200, 20), Session::Pixel(7, 200, 20));
}

TEST(HandsProgramTest, TheKeyboardsClickKeysTypeWhileANameIsTyped) {
  settings::Settings keyboard;
  keyboard.keyboard = true;
  keyboard.clickToDrag = true;
  Session s;
  s.Start();
  // SAVE asks for a name: Space clicks it, then Backspace types.
  const At save = ControlPoint(shell::Control::Save);
  s.MoveTo(save).Wait(50).KeyDown("Space").Wait(100).KeyUp("Space").Wait(1000);
  s.Type("CAT").Wait(100).KeyDown("Backspace").Wait(50).KeyUp("Backspace").Wait(100);
  s.Key("Enter").Wait(3000);
  s.Run(keyboard);
  EXPECT_TRUE(std::filesystem::exists(s.File("CA0.GRA")));
  EXPECT_FALSE(std::filesystem::exists(s.File("CAT0.GRA")));
}

// A stroke, then the two buttons a little apart: left first, or right first.
// The chord and the click after it come where the main screen has no control.
constexpr At kChordAt{140, 60};
constexpr At kClickAfter{140, 110};

void StrokeThenChord(Session& s, Button first) {
  ASSERT_FALSE(shell::ControlAt(kChordAt.x, kChordAt.y));
  ASSERT_FALSE(shell::ControlAt(kClickAfter.x, kClickAfter.y));
  s.Start().Click(ControlPoint(shell::Control::Brush)).Wait(500);
  s.Drag({40, 100}, {80, 100}).Wait(200);
  s.MoveTo(kChordAt).Press(first).Wait(30).Press(first == Button::Left ? Button::Right
                                                                       : Button::Left);
  s.Wait(100).Release(Button::Both).Wait(1000);
}

TEST(HandsProgramTest, TheChordWaitLetsButtonsALittleApartUndo) {
  settings::Settings wait;
  wait.chordWaitMs = 80;
  {
    SCOPED_TRACE("left 30 ms first, no wait: the new dot is taken back, not the stroke");
    Session s;
    StrokeThenChord(s, Button::Left);
    s.Run();
    EXPECT_NE(Session::Pixel(5, 60, 100), 15);
    EXPECT_EQ(Session::Pixel(5, kChordAt.x, kChordAt.y), 15);
  }
  for (const Button first : {Button::Left, Button::Right}) {
    SCOPED_TRACE(first == Button::Left ? "left first" : "right first");
    Session s;
    StrokeThenChord(s, first);
    // Still in the tool afterwards: a dot there.
    s.Click(kClickAfter.x, kClickAfter.y).Wait(200);
    s.Run(wait);
    EXPECT_EQ(Session::Pixel(5, 60, 100), 15);
    EXPECT_EQ(Session::Pixel(5, kChordAt.x, kChordAt.y), 15);
    EXPECT_NE(Session::Pixel(5, kClickAfter.x, kClickAfter.y), 15);
    EXPECT_TRUE(std::any_of(s.SoundLog().begin(), s.SoundLog().end(),
                            [](const auto& e) { return e.frequency == 620; }));
  }
  {
    SCOPED_TRACE("right 30 ms first, no wait: the tool is left");
    Session s;
    StrokeThenChord(s, Button::Right);
    s.Click(kClickAfter.x, kClickAfter.y).Wait(200);
    s.Run();
    EXPECT_NE(Session::Pixel(5, 60, 100), 15);
    EXPECT_EQ(Session::Pixel(5, kClickAfter.x, kClickAfter.y), 15);
  }
}

TEST(HandsProgramTest, AStrokeThatWaitedForTheOtherButtonStartsWhereItWasPressed) {
  // The brush's own line from stamp to stamp, pressed and moving at once: the press comes
  // 80 ms late, and is read where it began.
  settings::Settings wait;
  wait.chordWaitMs = 80;
  Session s;
  s.Start().Click(ControlPoint(shell::Control::Brush)).Wait(500);
  s.MoveTo(40, 100).Wait(50).Press().Wait(10);
  MoveAlong(s, {40, 100}, {140, 100}, 10);
  s.Release().Wait(100);
  s.Run(wait);
  EXPECT_EQ(PaintedInRow(100, 40, 140), 101);
}

TEST(HandsProgramTest, SmoothStrokesJoinTheBrushAndTheErasersButNotTheSpray) {
  settings::Settings smooth;
  smooth.smoothStrokes = true;
  struct Case {
    shell::Control tool;
    bool joins;
  };
  for (const Case c :
       {Case{shell::Control::Brush, true}, Case{shell::Control::Eraser, true},
        Case{shell::Control::ColourEraser, true}, Case{shell::Control::Spray, false}}) {
    SCOPED_TRACE(static_cast<int>(c.tool));
    display::Page result[2];
    for (const bool on : {false, true}) {
      Session s;
      s.Start();
      // A black picture for the erasers (the palette's black, then a filled box).
      if (c.tool != shell::Control::Brush && c.tool != shell::Control::Spray) {
        s.Click(ControlPoint(shell::Control::FilledRectangle)).Wait(500);
        s.Drag({0, 80}, {319, 120}, 2).Wait(100).RightClick(10, 10).Wait(500);
      }
      if (c.tool == shell::Control::Brush) PickTheBox(s);
      s.Click(ControlPoint(c.tool)).Wait(500);
      // A fast scribble: 40 pixels a motion.
      s.Drag({40, 100}, {280, 100}, 6).Wait(100).RightClick(10, 10).Wait(500);
      s.Run(on ? smooth : settings::Settings{});
      result[on] = PicturePage();
      const int changed = c.tool == shell::Control::Brush ? PaintedInRow(100, 40, 280)
                                                          : 241 - PaintedInRow(100, 40, 280);
      if (c.joins) {
        if (on) {
          EXPECT_EQ(changed, 241);
        } else {
          EXPECT_LT(changed, 241);
        }
      }
    }
    EXPECT_EQ(result[0] == result[1], !c.joins);
  }
}

}  // namespace
