// The whole program under the settings that show headless: a QUIT that goes back to the main
// screen, and a start without the picture left unsaved.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "program/png_pixels.h"
#include "program/program_driver.h"
#include "program/recovery_on.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;
using program_test::At;
using program_test::RecoveryOn;
using program_test::Session;
using shell::page_roles::kPicturePage;

constexpr At kQuitButton = controls::ControlPoint(shell::Control::Quit);
constexpr At kPaletteRed = controls::SwatchPoint(4);
constexpr At kNameField = controls::ControlPoint(shell::Control::NameField);
constexpr int kClosingTuneMs = 4000;

settings::Settings NoQuit() {
  settings::Settings chosen;
  chosen.noQuit = true;
  return chosen;
}

TEST(NoQuitProgram, QuitPlaysItsTuneAndReturnsToTheMainScreen) {
  std::vector<machine::RecordedEntry> quitLog;
  {
    Session s;
    s.Start().Click(kQuitButton).Wait(kClosingTuneMs);
    ASSERT_EQ(s.Run().end, replay::RunEnd::ProgramEnded);
    quitLog = s.SoundLog();
  }
  program_test::PngPixels mainScreen;
  size_t plainSounds = 0;
  {
    Session s;
    s.Start().MoveTo(kQuitButton).Wait(kClosingTuneMs).Shot("main.png");
    ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
    mainScreen = program_test::ReadPngPixels(s.File("main.png"));
    plainSounds = s.SoundLog().size();
  }
  Session s;
  s.Start().Click(kQuitButton).Wait(kClosingTuneMs);
  // The main loop is still there: a colour can be picked after it.
  s.Shot("after-quit.png").Click(kPaletteRed).Wait(500);
  ASSERT_EQ(s.Run(NoQuit()).end, replay::RunEnd::ScriptOver);
  EXPECT_NE(shell::State().currentColour, 0);
  // The same press sounds and closing tune as the QUIT that ends.
  ASSERT_GT(quitLog.size(), plainSounds);
  ASSERT_GE(s.SoundLog().size(), quitLog.size());
  for (size_t i = 0; i < quitLog.size(); ++i) {
    EXPECT_EQ(s.SoundLog()[i].step, quitLog[i].step) << i;
    EXPECT_EQ(s.SoundLog()[i].frequency, quitLog[i].frequency) << i;
  }
  // The main screen as before, the QUIT button raised again.
  const program_test::PngPixels afterQuit = program_test::ReadPngPixels(s.File("after-quit.png"));
  ASSERT_GT(mainScreen.width, 0);
  EXPECT_EQ(afterQuit.colours, mainScreen.colours);
}

TEST(NoQuitProgram, AQuitThatStaysKeepsTheUnsavedPicture) {
  const RecoveryOn recovery;
  Session s;
  s.Start();
  program_test::DrawBoxAndLeave(s);
  s.Click(kQuitButton).Wait(kClosingTuneMs);
  ASSERT_EQ(s.Run(NoQuit()).end, replay::RunEnd::ScriptOver);
  EXPECT_TRUE(fs::exists(recovery.File()));
}

TEST(StartBlankProgram, TheUnsavedPictureIsNotShownAndThisRunsTakesItsPlace) {
  const RecoveryOn recovery;
  {
    Session s;
    s.Start();
    program_test::DrawBoxAndLeave(s);
    s.Click(kNameField).Wait(500).Type("CAT<Enter>").Wait(500);
    ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
  }
  ASSERT_TRUE(fs::exists(recovery.File()));
  settings::Settings blank;
  blank.startBlank = true;
  {
    Session s;
    s.Start();
    ASSERT_EQ(s.Run(blank).end, replay::RunEnd::ScriptOver);
    EXPECT_EQ(program_test::PixelsNotColour(kPicturePage, 15), 0);
    EXPECT_TRUE(shell::State().pictureName.empty());
  }
  // This run's white picture is nothing to keep: the old copy went with it.
  EXPECT_FALSE(fs::exists(recovery.File()));
}

}  // namespace
