// The tools in the whole program, as a child uses them: a tool button, a drag on the canvas,
// both buttons to take it back, the right button to go back to the main screen.
#include <algorithm>

#include "program/program_driver.h"

using program_test::Button;
using program_test::Session;

TEST(ToolsProgramTest, DrawUndoAndGoBack) {
  Session s;
  s.Start();
  // Held over the whole click feedback, the button is still down when the tool starts, but
  // that press is not the tool's: no dot where it was.
  const program_test::At line = controls::ControlPoint(shell::Control::Line);
  s.MoveTo(line).Press().Wait(800).Release().Wait(200);
  for (const int y : {100, 150}) {
    s.MoveTo(40, y).Press().Wait(program_test::kDragStepMs);
    for (int x = 50; x <= 80; x += 10) s.MoveTo(x, y).Wait(program_test::kDragStepMs);
    s.Release().Wait(100);
  }
  s.Click(80, 150, Button::Both).Wait(8000);
  s.RightClick(80, 150).Wait(500);
  s.Run();
  EXPECT_EQ(Session::Pixel(5, line.x, line.y), 15);
  EXPECT_EQ(Session::Pixel(5, 60, 100), 0);
  EXPECT_EQ(Session::Pixel(5, 60, 150), 15);  // the last stroke taken back
  EXPECT_EQ(program_test::PixelsNotColour(5, 15), 41);
  // Back on the main screen: the tool buttons as the toolbar page holds them.
  for (int x = 160; x < display::kWidth; ++x)
    for (int y = 0; y < 178; ++y)
      ASSERT_EQ(Session::Pixel(0, x, y), Session::Pixel(7, x, y)) << x << "," << y;
  const auto& log = s.SoundLog();
  const auto played = [&](int f) {
    return std::any_of(log.begin(), log.end(), [&](const auto& e) { return e.frequency == f; });
  };
  EXPECT_TRUE(played(620));
  EXPECT_TRUE(played(650));
}
