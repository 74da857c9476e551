// quortel-paint's command line as a shell gives it: what goes where, the exit statuses, and
// that a wrong one starts nothing; and quortel-replay taking the same settings.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "command_run.h"
#include "program/program_driver.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// One script is run twice, and the shot at its end tells the runs apart: when QUIT is obeyed the
// replay prints quit and stops before after.png is written; with --noquit the same click lets it
// go on through the 6000 ms wait to the shot.
TEST(ReplayCommandLine, TakesTheSettingsOptionsBesideItsOwn) {
  ScopedTempFolder folder("quortel-replay-settings");
  const fs::path dir = folder.Path();
  program_test::WriteOneColourPicture(dir, "MORVIX", program_test::kSplashColour);
  program_test::WriteOneColourPicture(dir, "QUORTEL", program_test::kTitleColour);
  // QUIT clicked on the main screen, then a shot long after its tune.
  std::ofstream(dir / "quit.txt")
      << "wait 8500\nkey <Enter>\nwait 3000\n"
      << program_test::MoveLine(controls::ControlPoint(shell::Control::Quit))
      << "press left\nwait 100\nrelease left\nwait 6000\nshot after.png\n";
  const std::string replay = QUORTEL_REPLAY_BINARY;
  const CommandResult ends = RunCommandIn(dir, replay + " quit.txt");
  EXPECT_EQ(ends.status, 0);
  EXPECT_EQ(ends.out, "quit\n");
  EXPECT_FALSE(fs::exists(dir / "after.png"));
  // The replay's own --sound-log stands between two settings options, so neither kind has to come
  // first; 80 is joined on with an equals sign here, while the bad value below is a word of its
  // own.
  const CommandResult stays =
      RunCommandIn(dir, replay + " --noquit --sound-log sound.txt --chord-wait=80 quit.txt");
  EXPECT_EQ(stays.status, 0) << stays.err;
  EXPECT_EQ(stays.out, "");
  EXPECT_TRUE(fs::exists(dir / "after.png"));
  EXPECT_TRUE(fs::exists(dir / "sound.txt"));
  const CommandResult wrong = RunCommandIn(dir, replay + " --chord-wait soon quit.txt");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_TRUE(wrong.err.starts_with(
      "quortel-replay: option '--chord-wait': 'soon' is not a number of milliseconds from 0 to "
      "1000\nusage: quortel-replay "))
      << wrong.err;
  // Only the settings: the program's own --help is quortel-replay's.
  EXPECT_EQ(RunCommandIn(dir, replay + " --version quit.txt").status, 2);
}

#ifdef QUORTEL_PAINT_BINARY

class PaintCommandLine : public testing::Test {
 protected:
  // Makes the folder for the system file, as opening a stream creates no folders. The user folder
  // is left out, so no test here has a user file.
  PaintCommandLine() { fs::create_directories(dir / "system/quortel-paint"); }
  // The program with its configuration files in the test's folder, and no display: a run
  // that got as far as a window fails.
  CommandResult Run(const std::string& args) {
    // The single quotes keep each path one word for the shell, while args goes in bare so that it
    // splits into separate options. The program adds quortel-paint/settings.conf to each XDG
    // folder.
    return RunCommandIn(dir, "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none HOME='" +
                                 dir.string() + "' XDG_CONFIG_HOME='" + (dir / "user").string() +
                                 "' XDG_CONFIG_DIRS='" + (dir / "system").string() + "' " +
                                 QUORTEL_PAINT_BINARY + " " + args);
  }
  void WriteSystemFile(const std::string& text) {
    std::ofstream(dir / "system/quortel-paint/settings.conf") << text;
  }

  ScopedTempFolder folder_{"quortel-paint-args"};
  const fs::path dir = folder_.Path();
};

TEST_F(PaintCommandLine, AWrongOneSaysWhatInOneLineWithTheUsageAndStartsNothing) {
  // Every case gives a good savedir ahead of the mistake, so a program that acted on options as it
  // read them would leave the folder new behind.
  const std::pair<const char*, const char*> cases[] = {
      {"--savedir new --colour", "quortel-paint: unknown option '--colour'\n"},
      {"--savedir new --chord-wait", "quortel-paint: option '--chord-wait' needs a value (MS)\n"},
      {"--savedir=new --grab=yes", "quortel-paint: option '--grab' takes no value\n"},
      {"--savedir new A0.GRA B0.GRA", "quortel-paint: one picture file only, not also 'B0.GRA'\n"},
  };
  for (const auto& [args, message] : cases) {
    const CommandResult run = Run(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.err, std::string(message) + "usage: quortel-paint [OPTION]... [NAME0.GRA]\n")
        << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_FALSE(fs::exists(dir / "new")) << args;
  }
}

TEST_F(PaintCommandLine, HelpAndVersionGoToStandardOutput) {
  const CommandResult help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("usage: quortel-paint [OPTION]... [NAME0.GRA]\n"));
  // Neither file exists at this point, so help has to name the places looked in, not the files
  // found; the newlines pin each path to a line of its own.
  EXPECT_NE(help.out.find("\n  " + (dir / "system/quortel-paint/settings.conf").string() + "\n"),
            std::string::npos);
  EXPECT_NE(help.out.find("\n  " + (dir / "user/quortel-paint/settings.conf").string() + "\n"),
            std::string::npos);
  const CommandResult version = Run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "quortel-paint " QUORTEL_VERSION "\n");
  // A full disk is a failure, not a silent success.
  const int full = std::system(
      (std::string(QUORTEL_PAINT_BINARY) + " --version >/dev/full 2>/dev/null").c_str());
  // std::system gives a wait status, not the exit code, so the macros must take it apart;
  // /dev/full refuses every write as if the disk had no room.
  EXPECT_TRUE(WIFEXITED(full) && WEXITSTATUS(full) == 1) << full;
}

TEST_F(PaintCommandLine, TheLauncherIsToldTheFolderAndWarnedOfNothing) {
  // The lock makes the file's savedir win: --savedir mine is given, yet /srv/class is printed. The
  // third line is one an ordinary run complains about, so the empty error output below shows that
  // the complaint is held back.
  WriteSystemFile("lock = savedir\nsavedir = /srv/class\nnonsense\n");
  const CommandResult run = Run("--print-savedir --savedir mine CAT0.GRA");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "savedir=/srv/class\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Run("--print-savedir --help").out, "");
  EXPECT_EQ(Run("--print-savedir --bogus").status, 2);
}

TEST_F(PaintCommandLine, ARunReportsTheFilesBadLinesThenMakesAndEntersTheFolder) {
  WriteSystemFile("nonsense\n");
  // No display: the run ends at the window, after the folder is made.
  const CommandResult run = Run("--savedir made/here");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with(
      "quortel-paint: " + (dir / "system/quortel-paint/settings.conf").string() +
      ":1: not a \"key = value\" line\n"))
      << run.err;
  EXPECT_TRUE(fs::is_directory(dir / "made/here"));
  // A folder that cannot be made.
  std::ofstream(dir / "file") << "x";
  // A plain file is in the way, so no folder can be made under it. The bad line in the system file
  // is still reported first, hence a search instead of a match at the start.
  const CommandResult blocked = Run("--savedir file/sub");
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("quortel-paint: cannot use the pictures folder " +
                             (dir / "file/sub").string() + ": "),
            std::string::npos)
      << blocked.err;
}

#endif

}  // namespace
