// A picture the host was handed: taken at the main loop's next pass and put in place as LOAD
// puts a picture, without a name; until then, and afterwards, nothing changes.
#include <vector>

#include "machine/host_pictures.h"
#include "program/program.h"
#include "shell/running_shell_fixture.h"

namespace {

std::vector<shell::Settled>& Settles() {
  static std::vector<shell::Settled> settles;
  return settles;
}

class HostPictureTest : public RunningShellTest {
 protected:
  void SetUp() override {
    RunningShellTest::SetUp();
    shell::SetPictureSettledListener([](shell::Settled how) { Settles().push_back(how); });
    Settles().clear();
  }
  void TearDown() override {
    shell::SetPictureSettledListener(nullptr);
    RunningShellTest::TearDown();
  }

  static machine::HostPicture Stripes(int step) {
    machine::HostPicture picture;
    for (int y = 0; y < display::kHeight; ++y)
      for (int x = 0; x < display::kWidth; ++x)
        picture.colours[y * display::kWidth + x] = static_cast<uint8_t>((x / step + y) % 16);
    return picture;
  }
};

TEST_F(HostPictureTest, TheNewestOfferBecomesTheUnnamedPictureAsLoadWouldShowIt) {
  PaintPage(5, 3);
  PaintPage(6, 9);
  shell::State().pictureName = "CAT";
  shell::RefreshStatusPanel();
  machine::HostPictures& pictures = host->Pictures();
  pictures.Offer(Stripes(5));
  pictures.Offer(Stripes(7));  // replaces the first before the program took it
  PointerAt(0, 0, false);

  program::MainLoopPass();
  EXPECT_FALSE(pictures.Waiting());
  const machine::HostPicture expected = Stripes(7);
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x)
      ASSERT_EQ(PixelOn(5, x, y), expected.colours[y * display::kWidth + x]) << x << "," << y;
  EXPECT_TRUE(PageData(6) == PageData(4));  // an undo blanks it, as after LOAD
  EXPECT_EQ(shell::State().pictureName, "");
  EXPECT_EQ(Settles(), std::vector<shell::Settled>{shell::Settled::Changed});
  ExpectBackOnTheMainScreen(mainScreen);  // with the name field empty
  RunOutSound();
  EXPECT_TRUE(Sounds().empty());

  // Nothing waits any more: the next pass leaves the picture as it is.
  const display::Page picture = PageData(5);
  program::MainLoopPass();
  EXPECT_TRUE(PageData(5) == picture);
  EXPECT_EQ(Settles().size(), 1u);
}

TEST_F(HostPictureTest, AnOfferWaitsWhileAToolRuns) {
  PaintPage(5, 3);
  const display::Page before = PageData(5);
  struct Step {
    int x, y;
    bool left, right;
  };
  // The line tool's button pressed and let go, the pointer over the canvas, the right button.
  const controls::At line = controls::ControlPoint(shell::Control::Line);
  const std::vector<Step> steps = {{line.x, line.y, true, false}, {line.x, line.y, false, false},
                                   {100, 100, false, false},      {110, 100, false, false},
                                   {120, 100, false, false},      {120, 100, false, true}};
  size_t next = 0;
  bool changedInTool = false;
  scripted->onPass = [&](int64_t) {
    if (next == 2) host->Pictures().Offer(Stripes(5));
    if (next > 2 && !(PageData(5) == before)) changedInTool = true;
    if (next == steps.size()) throw StopRun{};
    const Step& step = steps[next++];
    PointerAt(step.x, step.y, step.left, step.right);
  };
  program::MainLoopPass();  // the line tool, until the right button
  scripted->onPass = nullptr;
  EXPECT_EQ(next, steps.size());  // the tool read every step, the right button's last
  EXPECT_FALSE(changedInTool);
  EXPECT_TRUE(PageData(5) == before);
  EXPECT_TRUE(host->Pictures().Waiting());

  program::MainLoopPass();
  EXPECT_FALSE(host->Pictures().Waiting());
  EXPECT_EQ(PixelOn(5, 7, 0), 1);  // the stripes: colour (x / 5 + y) % 16
}

}  // namespace
