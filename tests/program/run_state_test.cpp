// The reset every fixture starts from: after a run that left settings, a cut block, a half
// played sound and a held button behind, a run from the start shows, plays and saves exactly
// what the replay program does in a process of its own.
#include "run_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "file_contents.h"
#include "input/input.h"
#include "machine/headless/headless_machine.h"
#include "program/program_driver.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using controls::ControlPoint;
using program_test::Button;
using program_test::Session;
using replay::RunEnd;
using shell::Control;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Through the intro; a box cut out (its frame drawn in random colours) and stamped, the
// settings shown in the status panel all the while; then the result saved.
const std::string kCheckScript =
    "wait 8500\n"
    "key <Enter>\n"
    "wait 2500\n" +
    program_test::MoveLine(controls::ControlPoint(shell::Control::CutAndStamp)) +
    "press left\nwait 100\nrelease left\nwait 300\n"
    "move 100 100\npress left\nwait 20\n"
    "move 120 110\nwait 20\nmove 140 125\nwait 20\nrelease left\nwait 300\n"
    "move 200 150\npress left\nwait 100\nrelease left\nwait 300\n"
    "press right\nwait 100\nrelease right\nwait 1500\n"
    "shot check.png\n"
    "planes CHECK.ART\n"
    "wait 10\n";

TEST(RunState, ARunAfterTheResetIsTheRunOfAFreshProcess) {
  // Every kind of run state dirtied through the program: the four settings, the random
  // sequence and the block buffer by a cut, the fill's queue, the pointer layer left with
  // the left button held, and the run ended with the press sounds still playing.
  Session dirty;
  dirty.Start()
      .Click(controls::SwatchPoint(9))
      .Click(controls::PenSizePoint(4))
      .Click(controls::BrushShapePoint(3))
      .Click(ControlPoint(Control::NameField))
      .Type("DIRT<Enter>")
      .Wait(500)
      .Click(ControlPoint(Control::CutAndStamp))
      .Wait(300)
      .Drag({60, 60}, {90, 80})
      .Wait(300)
      .Click(150, 150)
      .Wait(300)
      .RightClick(150, 150)
      .Wait(1500)
      .Click(ControlPoint(Control::Fill))
      .Wait(300)
      .Click(80, 80)
      .Wait(300)
      .RightClick(80, 80)
      .Wait(1500)
      .MoveTo(ControlPoint(Control::Brush))
      .Press(Button::Left)
      .Wait(60);
  ASSERT_EQ(dirty.Run().end, RunEnd::ScriptOver) << dirty.Outcome().message;
  ASSERT_EQ(shell::State().pictureName, "DIRT");
  ASSERT_NE(sound::WaitingEntries() + sound::StepsLeft(), 0);

  // The same run from the start here, on reset state, and in a new replay process.
  Session here;
  const fs::path hereFrames = here.Folder() / "frames";
  fs::create_directory(hereFrames);
  here.Follow(kCheckScript).FramesTo(hereFrames);
  ASSERT_EQ(here.Run().end, RunEnd::ScriptOver) << here.Outcome().message;
  std::ostringstream hereSound;
  replay::WriteSoundLog(here.SoundLog(), hereSound);

  const ScopedTempFolder fresh("quortel-fresh-run");
  program_test::WriteOneColourPicture(fresh.Path(), "MORVIX", program_test::kSplashColour);
  program_test::WriteOneColourPicture(fresh.Path(), "QUORTEL", program_test::kTitleColour);
  std::ofstream(fresh / "script.txt") << kCheckScript;
  const CommandResult run =
      RunCommandIn(fresh.Path(), std::string(QUORTEL_REPLAY_BINARY) +
                                     " --sound-log sound.log --frames frames script.txt");
  ASSERT_EQ(run.status, 0) << run.err;

  ASSERT_FALSE(hereSound.str().empty());
  EXPECT_EQ(hereSound.str(), FileContents(fresh / "sound.log"));
  for (const char* name : {"check.png", "CHECK0.ART", "CHECK1.ART", "CHECK2.ART", "CHECK3.ART"}) {
    const std::string saved = FileContents(here.File(name));
    ASSERT_FALSE(saved.empty()) << name;
    EXPECT_TRUE(saved == FileContents(fresh / name)) << name;
  }
  const std::vector<std::string> frames = Names(hereFrames);
  ASSERT_FALSE(frames.empty());
  ASSERT_EQ(frames, Names(fresh / "frames"));
  for (const std::string& frame : frames)
    ASSERT_TRUE(FileContents(hereFrames / frame) == FileContents(fresh / "frames" / frame))
        << frame;
}

// The replay machine always has a pointer, so the pointer layer's one decision shows only on
// a machine without one: after a run that found the driver, a run on such a machine finds
// none and never calls it.
TEST(RunState, APointerDriverFoundInOneRunIsLookedForAgainInTheNext) {
  Session earlier;
  earlier.Start().Click(controls::SwatchPoint(9));
  ASSERT_EQ(earlier.Run().end, RunEnd::ScriptOver) << earlier.Outcome().message;
  ASSERT_GT(earlier.Machine().Driver().Calls(), 0);

  machine::HeadlessMachine& host = FreshRun<machine::HeadlessMachine>();
  host.SetPointingDevice(false);
  input::ShowPointer();
  input::ReadPointer();
  EXPECT_EQ(host.Driver().Calls(), 0);
}

}  // namespace
