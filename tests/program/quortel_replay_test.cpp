// The quortel-replay program itself: its outputs (shot, plane files, sound log, frames), its
// exit statuses and its messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "file_contents.h"
#include "program/png_pixels.h"
#include "program/program_driver.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using program_test::kSplashColour;
using program_test::ReadPngPixels;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class QuortelReplay : public testing::Test {
 protected:
  void SetUp() override {
    program_test::WriteOneColourPicture(dir, "MORVIX", kSplashColour);
    program_test::WriteOneColourPicture(dir, "QUORTEL", program_test::kTitleColour);
  }

  // Runs the program in the folder with the script and options; its exit status, standard
  // output and standard error.
  int Run(const std::string& script, const std::string& options = "") {
    std::ofstream(dir / "script.txt") << script;
    CommandResult run =
        RunCommandIn(dir, std::string(QUORTEL_REPLAY_BINARY) + " " + options + " script.txt");
    out = std::move(run.out);
    err = std::move(run.err);
    return run.status;
  }

  ScopedTempFolder folder_{"quortel-replay"};
  const fs::path dir = folder_.Path();
  std::string out, err;
};

TEST_F(QuortelReplay, WritesTheShotThePlanesAndTheSoundLog) {
  fs::create_directory(dir / "out");
  ASSERT_EQ(Run("wait 3000\n"
                "shot splash.png\n"
                "planes out/SPLASH\n"
                "planes COPY.ART\n",
                "--sound-log sound.txt"),
            0)
      << err;
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  const program_test::PngPixels shot = ReadPngPixels((dir / "splash.png").string());
  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 200);
  EXPECT_EQ(shot.CountNot(kSplashColour), 0);
  // Page 0 holds the splash as it was read, so its plane files are the splash's own files.
  for (int k = 0; k < 4; ++k) {
    const std::string art = FileContents(dir / ("MORVIX" + std::to_string(k) + ".ART"));
    EXPECT_EQ(art.size(), 8007u);
    EXPECT_TRUE(FileContents(dir / "out" / ("SPLASH" + std::to_string(k) + ".GRA")) == art) << k;
    EXPECT_TRUE(FileContents(dir / ("COPY" + std::to_string(k) + ".ART")) == art) << k;
  }
  // The opening rest, then the jingle from the step the rest ends: a legato C, then a
  // staccato B followed by its silent gap.
  const std::vector<std::string> log = Lines(FileContents(dir / "sound.txt"));
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "1 0 1200 sound");
  EXPECT_EQ(log[1], "1201 262 150 sound");
  EXPECT_EQ(log[2], "1351 494 112 sound");
  EXPECT_EQ(log[3], "1463 0 37 gap");
}

TEST_F(QuortelReplay, WritesEveryPresentedFrameWithThePointer) {
  ASSERT_EQ(Run("wait 8500\n"
                "key <Enter>\n"
                "move 100 50\n"
                "wait 2500\n"
                "shot main.png\n",
                "--frames frames"),
            0)
      << err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir / "frames"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Numbered from 1 without gaps; the title alone was up for sixty frames a second.
  ASSERT_GE(names.size(), 60u);
  for (size_t i = 0; i < names.size(); ++i) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%06zu.png", i + 1);
    ASSERT_EQ(names[i], expected);
  }
  // The last frame is the main screen as the shot has it, with the pointer's arrow drawn
  // over it: a black edge from the tip, white inside.
  const program_test::PngPixels shot = ReadPngPixels((dir / "main.png").string());
  const program_test::PngPixels frame = ReadPngPixels((dir / "frames" / names.back()).string());
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(shot.width, 320);
  EXPECT_EQ(frame.At(100, 50), 0);
  EXPECT_EQ(frame.At(101, 52), 15);
  EXPECT_NE(shot.At(100, 50), 0);
  EXPECT_NE(shot.At(101, 52), 15);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool underArrow = x >= 100 && x < 116 && y >= 50 && y < 66;
      if (!underArrow) {
        ASSERT_EQ(frame.At(x, y), shot.At(x, y)) << x << "," << y;
      }
    }
  }
}

TEST_F(QuortelReplay, QuitEndsTheRunWithStatusZero) {
  // QUIT clicked on the main screen: the closing tune, then the program ends by itself long
  // before the script would.
  ASSERT_EQ(Run("wait 8500\n"
                "key <Enter>\n"
                "wait 3000\n" +
                    program_test::MoveLine(controls::ControlPoint(shell::Control::Quit)) +
                    "press left\n"
                    "wait 100\n"
                    "release left\n"
                    "wait 60000\n"
                    "shot never.png\n",
                "--sound-log sound.txt"),
            0)
      << err;
  EXPECT_EQ(out, "quit\n");
  EXPECT_EQ(err, "");
  EXPECT_FALSE(fs::exists(dir / "never.png"));
  // The program ends as the closing tune's legato C plays out, before its last rest begins.
  const std::vector<std::string> log = Lines(FileContents(dir / "sound.txt"));
  ASSERT_FALSE(log.empty());
  const std::string last = log.back();
  EXPECT_EQ(last.substr(last.find(' ')), " 262 150 sound");
}

TEST_F(QuortelReplay, ABadScriptLineStopsItBeforeAnythingRuns) {
  EXPECT_EQ(Run("shot early.png\n"
                "wait 10\n"
                "press centre\n"),
            2);
  EXPECT_EQ(err, "script.txt:3: buttons are left, right, middle or both, not \"centre\"\n");
  EXPECT_FALSE(fs::exists(dir / "early.png"));
  EXPECT_EQ(Run("wait 10", "--bogus"), 2);
  EXPECT_NE(err.find("usage: quortel-replay"), std::string::npos);
}

TEST_F(QuortelReplay, AFailureEndsWithItsMessageAndStatusOne) {
  fs::remove(dir / "QUORTEL0.ART");
  EXPECT_EQ(Run("wait 20000\nshot late.png\n", "--sound-log sound.txt"), 1);
  EXPECT_NE(err.find("QUORTEL0.ART"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "late.png"));
  // What played before the fault is still logged.
  EXPECT_EQ(Lines(FileContents(dir / "sound.txt")).at(0), "1 0 1200 sound");
}

TEST_F(QuortelReplay, AnActionThatCannotBeDoneNamesItsLine) {
  EXPECT_EQ(Run("wait 10\nshot missing/a.png\n"), 1);
  EXPECT_EQ(err.rfind("script.txt:2: missing/a.png: ", 0), 0u) << err;
  EXPECT_EQ(Run("wait 10\n\nplanes missing/A\n"), 1);
  EXPECT_EQ(err.rfind("script.txt:3: cannot write missing/A: ", 0), 0u) << err;
}

// Ctrl+P with no print system to take it: the click, then the two beeps, through the real
// print library (pointed at a server that is not there, never the machine's own). A printer's
// name goes to the library as it is.
TEST_F(QuortelReplay, APrintNoPrinterTakesGetsTheClickThenTwoBeeps) {
  fs::create_directory(dir / "cups");
  const std::string noServer = "CUPS_SERVER=" + (dir / "cups" / "none.sock").string() +
                               " CUPS_SERVERROOT=" + (dir / "cups").string() +
                               " HOME=" + dir.string() + " ";
  std::ofstream(dir / "script.txt") << "wait 8500\nkey <Enter>\nwait 3000\nprint\nwait 2000\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "cannot print: no default printer"},
      {"--printer \"Class 2B's; touch x\" ", "cannot print: no printer called Class 2B's; touch x"},
  };
  for (const auto& [option, message] : cases) {
    SCOPED_TRACE(option);
    const CommandResult run = RunCommandIn(
        dir, noServer + QUORTEL_REPLAY_BINARY + " " + option + "--sound-log sound.txt script.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "x"));
    const std::vector<std::string> log = Lines(FileContents(dir / "sound.txt"));
    ASSERT_GE(log.size(), 6u);
    std::vector<std::string> tones;
    for (size_t k = log.size() - 6; k < log.size(); ++k)
      tones.push_back(log[k].substr(log[k].find(' ') + 1));
    EXPECT_EQ(tones, (std::vector<std::string>{"0 120 sound", "400 33 sound", "0 120 sound",
                                               "300 33 sound", "1500 33 sound", "1000 33 sound"}));
  }
}

}  // namespace
