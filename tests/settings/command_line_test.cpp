// quortel-paint's command line as a shell gives it: what goes where, the exit statuses, and
// that a wrong one starts nothing.
#ifdef QUORTEL_PAINT_BINARY
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "command_run.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

class PaintCommandLine : public testing::Test {
 protected:
  PaintCommandLine() { fs::create_directories(dir / "system/quortel-paint"); }
  // The program with its configuration files in the test's folder, and no display: a run
  // that got as far as a window fails.
  CommandResult Run(const std::string& args) {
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
  EXPECT_NE(help.out.find("\n  " + (dir / "system/quortel-paint/settings.conf").string() + "\n"),
            std::string::npos);
  EXPECT_NE(help.out.find("\n  " + (dir / "user/quortel-paint/settings.conf").string() + "\n"),
            std::string::npos);
  const CommandResult version = Run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("quortel-paint [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
  // A full disk is a failure, not a silent success.
  const int full =
      std::system((std::string(QUORTEL_PAINT_BINARY) + " --version >/dev/full 2>/dev/null").c_str());
  EXPECT_TRUE(WIFEXITED(full) && WEXITSTATUS(full) == 1) << full;
}

TEST_F(PaintCommandLine, TheLauncherIsToldTheFolderAndWarnedOfNothing) {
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
  EXPECT_TRUE(run.err.starts_with("quortel-paint: " +
                                  (dir / "system/quortel-paint/settings.conf").string() +
                                  ":1: not a \"key = value\" line\n"))
      << run.err;
  EXPECT_TRUE(fs::is_directory(dir / "made/here"));
  // A folder that cannot be made.
  std::ofstream(dir / "file") << "x";
  const CommandResult blocked = Run("--savedir file/sub");
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("quortel-paint: cannot use the pictures folder " +
                             (dir / "file/sub").string() + ": "),
            std::string::npos)
      << blocked.err;
}

}  // namespace
#endif
