// The options as the command line and the configuration files give them: the values each
// takes, the order the sources win in, the system file's locks, and every message for a bad
// word or line.
#include "settings/options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "arguments/option_table.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using settings::Request;
using settings::Settings;

// Settings with only the differences a case names.
Settings With(void (*change)(Settings&)) {
  // A case that names no difference passes {} and so expects the defaults. The change is a plain
  // function pointer, so the lambdas given here cannot capture anything.
  Settings s;
  change(s);
  return s;
}

// The fixture is built anew for each test, so files and environment fields that one test changes
// do not reach the next. Within one test they stay: a file written before one Read is still there
// for the following ones unless Write replaces it.
class OptionsTest : public testing::Test {
 protected:
  OptionsTest() {
    // The folders have to exist before Write is called: an ofstream makes no folders, and Write
    // does not check that the file opened, so a missing folder would silently leave a case without
    // its file.
    for (const char* dir : {"sysA/quortel-paint", "sysB/quortel-paint", "user/quortel-paint"})
      fs::create_directories(folder_ / dir);
    // Nothing here makes this folder or /work/here. They appear in the expected values only as
    // text that is put in front of other text, as in /home/child/Pictures/Class.
    environment.home = "/home/child";
    // sysA stands first in the list and is therefore the more important. The files are read the
    // other way round, sysB, then sysA, then the user's, which is the order the warnings come in.
    environment.configDirs = (folder_ / "sysA").string() + ":" + (folder_ / "sysB").string();
    environment.configHome = (folder_ / "user").string();
    environment.workingFolder = "/work/here";
  }

  // The warnings begin with this same path and are compared as whole strings, so it must be
  // spelled just as the settings code joins it: the folder, then quortel-paint/settings.conf.
  std::string FileOf(const std::string& which) const {
    return (folder_ / which / "quortel-paint/settings.conf").string();
  }
  // Opening the stream empties an existing file, so a case's text replaces the one before it. The
  // stream is a temporary, closed at the end of the statement, so the text is on disk before the
  // next Read. Empty text leaves an empty file, not a missing one.
  void Write(const std::string& which, const std::string& text) const {
    std::ofstream(FileOf(which)) << text;
  }
  // Uses the environment and the files as they are at the moment of the call, so a test may change
  // either between two calls and see the difference.
  Request Read(const std::vector<std::string>& args) const {
    return settings::ReadRequest(args, environment);
  }

  ScopedTempFolder folder_{"quortel-settings"};
  settings::Environment environment;
};

// The settings are compared as a whole, so an option that sets its own field rightly but disturbs
// another one fails its case too.
struct LineCase {
  std::vector<std::string> args;
  Settings settings;
  // No value means that no picture was named, which differs from an empty name: the argument "" is
  // a picture word and gives "".
  std::optional<std::string> picture;
};

TEST_F(OptionsTest, TheCommandLineSetsEachOptionAndTakesOnePicture) {
  // Where two words set the same field, the later one wins: --fullscreen --windowed ends at the
  // defaults, while the reverse order ends in full screen. After a lone -- a word is a picture
  // even if it looks like an option, so -- --odd names the picture --odd.
  const LineCase cases[] = {
      {{}, {}, {}},
      {{"--fullscreen"}, With([](Settings& s) { s.fullScreen = true; }), {}},
      {{"--fullscreen", "--windowed"}, {}, {}},
      {{"--windowed", "--fullscreen"}, With([](Settings& s) { s.fullScreen = true; }), {}},
      {{"--nosound", "--noquit", "--grab", "--start-blank"},
       With([](Settings& s) { s.noSound = s.noQuit = s.grab = s.startBlank = true; }),
       {}},
      {{"--keyboard", "--click-to-drag", "--smooth-strokes"},
       With([](Settings& s) { s.keyboard = s.clickToDrag = s.smoothStrokes = true; }),
       {}},
      {{"--chord-wait", "80"}, With([](Settings& s) { s.chordWaitMs = 80; }), {}},
      {{"--chord-wait=1000"}, With([](Settings& s) { s.chordWaitMs = 1000; }), {}},
      {{"--savedir", "/srv/class"}, With([](Settings& s) { s.saveDir = "/srv/class"; }), {}},
      {{"--savedir=/srv/a b"}, With([](Settings& s) { s.saveDir = "/srv/a b"; }), {}},
      // Relative to where the program was started, made absolute once.
      {{"--savedir", "pics"}, With([](Settings& s) { s.saveDir = "/work/here/pics"; }), {}},
      // A folder may look like an option: it is the option's value.
      {{"--savedir", "--noquit"}, With([](Settings& s) { s.saveDir = "/work/here/--noquit"; }), {}},
      {{"--auto-name", "--save-over", "new"},
       With([](Settings& s) {
         s.autoName = true;
         s.saveOver = settings::SaveOver::New;
       }),
       {}},
      {{"--save-over=ask"}, With([](Settings& s) { s.saveOver = settings::SaveOver::Ask; }), {}},
      {{"--save-over=ask", "--save-over=yes"}, {}, {}},
      {{"CAT0.GRA"}, {}, "CAT0.GRA"},
      {{"--noquit", "CAT0.GRA", "--grab"},
       With([](Settings& s) { s.noQuit = s.grab = true; }),
       "CAT0.GRA"},
      {{"--", "--odd"}, {}, "--odd"},
      {{"--"}, {}, {}},
      {{""}, {}, ""},
  };
  for (const LineCase& c : cases) {
    const Request request = Read(c.args);
    const std::string shown = testing::PrintToString(c.args);
    EXPECT_EQ(request.kind, Request::Kind::Run) << shown << ": " << request.error;
    EXPECT_TRUE(request.settings == c.settings) << shown;
    EXPECT_EQ(request.picture, c.picture) << shown;
    // Repeating or reversing an option, as --save-over=ask --save-over=yes does, is accepted
    // without a warning.
    EXPECT_TRUE(request.warnings.empty()) << shown;
  }
}

TEST_F(OptionsTest, AWrongCommandLineIsNamedInOneLine) {
  // Names must match in full: --full is not short for --fullscreen. A missing value and an empty
  // one are different faults: --chord-wait lacks its value, while --chord-wait= has the value ''
  // and fails the number check. Control characters are shown as \x and two hex digits, so the byte
  // 1b appears as \x1b and a newline as \x0a, which keeps the message on one line.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--colour"}, "unknown option '--colour'"},
      {{"--full"}, "unknown option '--full'"},
      {{"-f"}, "unknown option '-f'"},
      {{"-"}, "unknown option '-'"},
      {{"--=x"}, "unknown option '--=x'"},
      {{"--\x1b[2J"}, "unknown option '--\\x1b[2J'"},
      {{"--savedir"}, "option '--savedir' needs a value (DIR)"},
      {{"--noquit", "--chord-wait"}, "option '--chord-wait' needs a value (MS)"},
      {{"--fullscreen=yes"}, "option '--fullscreen' takes no value"},
      {{"--help=1"}, "option '--help' takes no value"},
      {{"--chord-wait", "soon"},
       "option '--chord-wait': 'soon' is not a number of milliseconds from 0 to 1000"},
      {{"--chord-wait=1001"},
       "option '--chord-wait': '1001' is not a number of milliseconds from 0 to 1000"},
      {{"--chord-wait=-1"},
       "option '--chord-wait': '-1' is not a number of milliseconds from 0 to 1000"},
      {{"--chord-wait="},
       "option '--chord-wait': '' is not a number of milliseconds from 0 to 1000"},
      {{"--save-over"}, "option '--save-over' needs a value (RULE)"},
      {{"--save-over=no"}, "option '--save-over': 'no' is not yes, new or ask"},
      {{"--save-over=ASK"}, "option '--save-over': 'ASK' is not yes, new or ask"},
      {{"--auto-name=yes"}, "option '--auto-name' takes no value"},
      {{"--savedir="}, "option '--savedir': an empty folder name"},
      {{"--savedir", "a\nb"}, "option '--savedir': 'a\\x0ab' has a control character"},
      {{"--default-savedir"}, "option '--default-savedir' needs a value (DIR)"},
      {{"CAT0.GRA", "DOG0.GRA"}, "one picture file only, not also 'DOG0.GRA'"},
      // Wrong is wrong even beside a request for help.
      {{"--help", "--colour"}, "unknown option '--colour'"},
  };
  for (const auto& [args, message] : cases) {
    const Request request = Read(args);
    EXPECT_EQ(request.kind, Request::Kind::Usage) << testing::PrintToString(args);
    EXPECT_EQ(request.error, message) << testing::PrintToString(args);
  }
  // Where the working folder is unknown (removed under the program), a relative one means
  // nothing.
  environment.workingFolder.clear();
  // The same words give /work/here/pics when the working folder is known. With nothing to put in
  // front, the folder gets the message that a relative one gets in a configuration file.
  EXPECT_EQ(Read({"--savedir", "pics"}).error,
            "option '--savedir': 'pics' is not an absolute folder (nor one under ~/)");
}

TEST_F(OptionsTest, HelpAndVersionReadNoFile) {
  // This line is the probe: reading the file would give a warning, so an empty warning list shows
  // that it was not read. The plain Read at the end of the test shows that the line does give one.
  Write("user", "nonsense\n");
  // Help wins over a version request that stands before it, and other good words beside it, a
  // picture included, do not change the outcome.
  const std::pair<std::vector<std::string>, Request::Kind> cases[] = {
      {{"--help"}, Request::Kind::Help},
      {{"--noquit", "--help", "CAT0.GRA"}, Request::Kind::Help},
      {{"--version"}, Request::Kind::Version},
      {{"--version", "--help"}, Request::Kind::Help},
  };
  for (const auto& [args, kind] : cases) {
    const Request request = Read(args);
    EXPECT_EQ(request.kind, kind) << testing::PrintToString(args);
    EXPECT_TRUE(request.warnings.empty()) << testing::PrintToString(args);
  }
  EXPECT_EQ(Read({}).warnings.size(), 1u);
}

// Each case writes its three files afresh, so an empty string here means a file with nothing in
// it. A folder without the file is a different situation, with its own test.
struct FileCase {
  const char* what;
  std::string systemA, systemB, user;  // systemA is the more important system file
  std::vector<std::string> args;
  Settings settings;
};

TEST_F(OptionsTest, TheCommandLineWinsOverTheUsersFileWhichWinsOverTheSystems) {
  const FileCase cases[] = {
      {"system file", "", "fullscreen = yes\n", "", {}, With([](Settings& s) {
         s.fullScreen = true;
       })},
      {"the first system folder over the next",
       "fullscreen = no\n",
       "fullscreen = yes\n",
       "",
       {},
       {}},
      {"user over system", "", "fullscreen = yes\n", "windowed = yes\n", {}, {}},
      {"command line over user", "", "", "fullscreen = on\n", {"--windowed"}, {}},
      {"each source adds its own keys",
       "noquit = true\n",
       "grab = 1\n",
       "chord-wait = 80\n",
       {"--nosound"},
       With([](Settings& s) {
         // One key comes from each source: noquit from sysA, grab from sysB, chord-wait from the
         // user's file and nosound from the command line. A stronger source replaces just the keys
         // it names and leaves the others as they were.
         s.noQuit = s.grab = s.noSound = true;
         s.chordWaitMs = 80;
       })},
      {"switch words in any case",
       "",
       "",
       "noquit = YES\ngrab = On\nnosound = off\n",
       {},
       With([](Settings& s) { s.noQuit = s.grab = true; })},
      {"a switch set to no sets its field the other way",
       "",
       "",
       "windowed = no\n",
       {},
       With([](Settings& s) { s.fullScreen = true; })},
      {"the last line of a file wins",
       "",
       "",
       "chord-wait = 50\nchord-wait = 90\n",
       {},
       With([](Settings& s) { s.chordWaitMs = 90; })},
      {"comments, blank lines, spaces, CRLF",
       "",
       "",
       "# a kiosk\n\n   \t\n  noquit=yes\r\nsavedir =  /srv/a b  \r\ngrab = yes  # held\n",
       {},
       With([](Settings& s) {
         // Blanks around the value and the CR before the newline are dropped, while the blank
         // inside "/srv/a b" stays.
         s.noQuit = s.grab = true;
         s.saveDir = "/srv/a b";
       })},
      {"a folder under ~/", "", "", "savedir = ~/Pictures/Class\n", {}, With([](Settings& s) {
         s.saveDir = "/home/child/Pictures/Class";
       })},
      {"a '#' inside a folder name", "", "", "savedir = /srv/class#2\n", {}, With([](Settings& s) {
         // This '#' follows a letter and so belongs to the value. In "grab = yes  # held" blanks
         // stand before it, and the rest of the line is a comment.
         s.saveDir = "/srv/class#2";
       })},
      {"no newline at the end", "", "", "noquit = yes", {}, With([](Settings& s) {
         s.noQuit = true;
       })},
      {"a class's naming", "", "auto-name = yes\nsave-over = ask\n", "", {}, With([](Settings& s) {
         s.autoName = true;
         s.saveOver = settings::SaveOver::Ask;
       })},
  };
  for (const FileCase& c : cases) {
    Write("sysA", c.systemA);
    Write("sysB", c.systemB);
    Write("user", c.user);
    const Request request = Read(c.args);
    EXPECT_EQ(request.kind, Request::Kind::Run) << c.what;
    EXPECT_TRUE(request.settings == c.settings) << c.what;
    // One source overriding another is ordinary and gives no warning; that takes a lock.
    EXPECT_TRUE(request.warnings.empty())
        << c.what << ": " << testing::PrintToString(request.warnings);
  }
}

// The lock is the first line of sysB, yet the savedir and noquit lines below it still apply,
// because a file's locks do not bind the file itself.
TEST_F(OptionsTest, ASystemFileLocksKeysAgainstEverySourceAfterIt) {
  // A classroom: the folder and the kiosk fixed, full screen only suggested.
  Write("sysB",
        "lock = savedir, noquit,fullscreen\n"
        "savedir = /srv/class\n"
        "noquit = yes\n");
  // sysA outranks sysB but is read after it, so the lock stops its noquit line. The key grab is
  // not locked and goes through.
  Write("sysA", "noquit = no\ngrab = yes\n");
  Write("user", "savedir = ~/mine\nnosound = yes\n");
  // A locked option still takes its value word: /tmp/x is used up by --savedir and is not mistaken
  // for the picture, which stays CAT0.GRA.
  const Request request =
      Read({"--savedir", "/tmp/x", "--windowed", "--chord-wait", "80", "CAT0.GRA"});
  const std::string sysB = FileOf("sysB"), sysA = FileOf("sysA"), user = FileOf("user");
  EXPECT_EQ(request.kind, Request::Kind::Run);
  // The locks bind the files after them, the command line too (a warning, not an error).
  Settings expected;
  // No line here sets fullScreen: sysB locks that key without giving it a value, so the field
  // stays at its default. The option --windowed would not have changed it, and is warned about all
  // the same.
  expected.saveDir = "/srv/class";
  expected.noQuit = true;
  expected.grab = true;
  expected.noSound = true;
  expected.chordWaitMs = 80;
  EXPECT_TRUE(request.settings == expected);
  EXPECT_EQ(request.picture, "CAT0.GRA");
  // The files' warnings come first, in the order the files are read, then the command line's in
  // the order of its words. Line numbers count from 1.
  const std::vector<std::string> warnings = {
      sysA + ":1: 'noquit' is locked by " + sysB + ": not changed",
      user + ":1: 'savedir' is locked by " + sysB + ": not changed",
      "option '--savedir' is locked by " + sysB + ": not changed",
      // --windowed is the other side of fullscreen's field.
      "option '--windowed' is locked by " + sysB + ": not changed",
  };
  EXPECT_EQ(request.warnings, warnings);
}

TEST_F(OptionsTest, ALockBindsFromTheEndOfItsFileAndOnlyInASystemFile) {
  // The unknown key spoils only itself: fullscreen, named on the same lock line, is still locked,
  // as the user's third line finds out.
  Write("sysA", "fullscreen = yes\nlock = fullscreen, bogus\n");
  // The refused lock line does not stop the file: grab on the next line is still set.
  Write("user", "lock = grab\ngrab = yes\nfullscreen = no\n");
  const Request request = Read({});
  EXPECT_TRUE(request.settings.fullScreen);
  EXPECT_TRUE(request.settings.grab);
  const std::string sysA = FileOf("sysA"), user = FileOf("user");
  const std::vector<std::string> warnings = {
      sysA + ":2: cannot lock 'bogus': no such key",
      user + ":1: only a system file can lock keys",
      user + ":3: 'fullscreen' is locked by " + sysA + ": not changed",
  };
  EXPECT_EQ(request.warnings, warnings);
}

TEST_F(OptionsTest, ABadLineIsNamedByFileAndLineAndTheRestStillApplies) {
  Write("user",
        "noquit = yes\n"
        "just words\n"
        "colour = red\n"
        "fullscreen = maybe\n"
        "chord-wait = 5000\n"
        "savedir = pictures\n"
        "savedir =\n"
        "help = yes\n"
        "default-savedir = /x\n"
        "= yes\n"
        "grab = yes\n");
  const Request request = Read({});
  // A bad line in a file does not keep the program from running, whereas the same fault on the
  // command line, such as --chord-wait=1001, ends in Usage.
  EXPECT_EQ(request.kind, Request::Kind::Run);
  Settings expected;
  expected.noQuit = expected.grab = true;
  EXPECT_TRUE(request.settings == expected);
  const std::string user = FileOf("user");
  // Some words good on the command line are refused in a file: help and default-savedir are not
  // keys, and a relative folder such as pictures is not joined to the working folder.
  const std::vector<std::string> warnings = {
      user + ":2: not a \"key = value\" line",
      user + ":3: unknown key 'colour'",
      user + ":4: 'fullscreen': 'maybe' is not yes, no, true, false, on, off, 1 or 0",
      user + ":5: 'chord-wait': '5000' is not a number of milliseconds from 0 to 1000",
      user + ":6: 'savedir': 'pictures' is not an absolute folder (nor one under ~/)",
      user + ":7: 'savedir': an empty folder name",
      user + ":8: unknown key 'help'",
      user + ":9: unknown key 'default-savedir'",
      user + ":10: unknown key ''",
  };
  EXPECT_EQ(request.warnings, warnings);
}

TEST_F(OptionsTest, OnlyARegularFileOfBoundedSizeIsRead) {
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so a reader
  // that opened the file without care would hang. The ASSERT matters because a missing file would
  // give no warning at all.
  ASSERT_EQ(::mkfifo(FileOf("user").c_str(), 0600), 0);
  fs::create_directory(FileOf("sysA"));
  // The text is 2 + 65536 + 12 = 65550 bytes, 14 more than 64 KiB. A file over the limit is passed
  // over whole rather than cut, and its grab line has no effect.
  Write("sysB", "# " + std::string(64 * 1024, 'x') + "\ngrab = yes\n");
  const Request request = Read({"--noquit"});
  EXPECT_EQ(request.kind, Request::Kind::Run);
  EXPECT_FALSE(request.settings.grab);
  EXPECT_TRUE(request.settings.noQuit);
  const std::vector<std::string> warnings = {
      FileOf("sysB") + ": larger than 64 KiB: not read",
      FileOf("sysA") + ": not a regular file: not read",
      FileOf("user") + ": not a regular file: not read",
  };
  EXPECT_EQ(request.warnings, warnings);
}

TEST_F(OptionsTest, AMissingFileIsNoFault) {
  // Both a missing folder and a missing file are passed over in silence, unlike something that is
  // there but is not a regular file. The sysB file is still read although the more important one
  // is gone.
  fs::remove_all(folder_ / "sysA");
  environment.configHome = (folder_ / "nowhere").string();
  Write("sysB", "grab = yes\n");
  const Request request = Read({});
  EXPECT_TRUE(request.settings.grab);
  EXPECT_TRUE(request.warnings.empty());
}

TEST(ConfigFiles, FollowTheXdgRules) {
  struct Case {
    // An unset variable and an empty one lead to the same files; the first two cases differ only
    // in that.
    std::optional<std::string> home, configHome, configDirs;
    std::vector<std::string> system;
    std::string user;
  };
  const std::string file = "/quortel-paint/settings.conf";
  // The list "rel::/two:" splits into rel, an empty entry, /two and another empty entry, of which
  // only /two is absolute. The system files keep the order of the list, most important first. An
  // empty user path means there is no user file, which happens when neither configHome nor home
  // gives a folder; an absolute configHome is enough without a home.
  const Case cases[] = {
      {"/home/a", {}, {}, {"/etc/xdg" + file}, "/home/a/.config" + file},
      {"/home/a", "", "", {"/etc/xdg" + file}, "/home/a/.config" + file},
      {"/home/a", "/cfg", "/one:/two", {"/one" + file, "/two" + file}, "/cfg" + file},
      // Relative and empty entries are ignored; none left means the default.
      {"/home/a", "relative", "rel::/two:", {"/two" + file}, "/home/a/.config" + file},
      {"/home/a", {}, "rel", {"/etc/xdg" + file}, "/home/a/.config" + file},
      {{}, {}, {}, {"/etc/xdg" + file}, ""},
      {"", {}, {}, {"/etc/xdg" + file}, ""},
      {{}, "/cfg", {}, {"/etc/xdg" + file}, "/cfg" + file},
  };
  for (const Case& c : cases) {
    const settings::ConfigFiles files =
        settings::ConfigFilesOf({c.home, c.configHome, c.configDirs, "/"});
    EXPECT_EQ(files.system, c.system) << c.configDirs.value_or("(unset)");
    EXPECT_EQ(files.user, c.user) << c.home.value_or("(unset)");
  }
}

TEST(HelpText, ListsEveryOptionTheParserKnowsAndBothFiles) {
  const settings::ConfigFiles files{{"/one/quortel-paint/settings.conf", "/two/x.conf"},
                                    "/home/a/.config/quortel-paint/settings.conf"};
  const std::string help = settings::HelpText(files, "quortel-paint");
  EXPECT_TRUE(help.starts_with("usage: quortel-paint [OPTION]... [NAME0.GRA]\n"));
  // Walking the parser's own table means that a newly added option is checked here without a
  // change to this test.
  for (const settings::Option& option : settings::Options()) {
    // The newline and two blanks in front tie the match to the start of a help line, and the two
    // blanks searched for after it make sure the name or operand ends there. For chord-wait the
    // text sought is a line beginning "  --chord-wait MS  ".
    std::string shown = "\n  --" + std::string(option.name);
    if (!option.operand.empty()) shown += " " + std::string(option.operand);
    EXPECT_NE(help.find(shown + "  "), std::string::npos) << option.name;
    EXPECT_FALSE(option.help.empty()) << option.name;
  }
  for (const std::string& path : {files.system[0], files.system[1], files.user})
    EXPECT_NE(help.find("\n  " + path + "\n"), std::string::npos) << path;
  // With an empty user path the help says so in words instead of listing an empty line.
  EXPECT_NE(settings::HelpText({{"/etc/xdg/x"}, ""}, "quortel").find("(no user file"),
            std::string::npos);
}

// The launcher runs the program as "quortel"; under any other name it is quortel-paint.
TEST(ProgramName, IsTheLaunchersOnlyUnderItsName) {
  struct Case {
    const char* argv0;
    const char* name;
  };
  // Only the last part of the path counts: /opt/quortel/paint has the launcher's name as a folder
  // and is still quortel-paint. An empty argv0 falls to the same name.
  for (const Case c : {Case{"quortel", "quortel"}, Case{"/usr/bin/quortel", "quortel"},
                       Case{"/usr/libexec/quortel-paint/quortel-paint", "quortel-paint"},
                       Case{"./quortel-paint", "quortel-paint"},
                       Case{"/opt/quortel/paint", "quortel-paint"}, Case{"", "quortel-paint"}})
    EXPECT_EQ(settings::ProgramName(c.argv0), c.name) << c.argv0;
}

TEST_F(OptionsTest, TheLauncherIsToldWhichFolderToPrepare) {
  // No folder chosen still gives a line with an empty value. That differs from the wholly empty
  // answer for help or a bad word, where no folder is to be prepared.
  EXPECT_EQ(settings::SaveDirAnswer(Read({"--print-savedir"})), "savedir=\n");
  Write("sysA", "savedir = /srv/class\n");
  EXPECT_EQ(settings::SaveDirAnswer(Read({"--print-savedir", "CAT0.GRA"})), "savedir=/srv/class\n");
  // The sysA file from above is still in place, so this also shows the command line winning over
  // it. The relative folder is already absolute in the answer.
  EXPECT_EQ(settings::SaveDirAnswer(Read({"--print-savedir", "--savedir=mine"})),
            "savedir=/work/here/mine\n");
  EXPECT_TRUE(Read({"--print-savedir"}).launcherAsks);
  // No folder for a run that opens no window.
  EXPECT_EQ(settings::SaveDirAnswer(Read({"--print-savedir", "--help"})), "");
  EXPECT_EQ(settings::SaveDirAnswer(Read({"--print-savedir", "--bogus"})), "");
  // The default is carried beside the settings and does not compete with them: the folder chosen
  // in the system file stays in saveDir.
  const Request given = Read({"--default-savedir", "/home/child/Pictures/Quortel Paint"});
  EXPECT_EQ(given.defaultSaveDir, "/home/child/Pictures/Quortel Paint");
  EXPECT_EQ(given.settings.saveDir, "/srv/class");
}

TEST_F(OptionsTest, ALoginNameGoesIntoThePicturesFolderAsOnePartOfIt) {
  struct Case {
    std::vector<std::string> args;
    std::string systemFile;
    std::string folder, own;  // the folder and the part of it that must be the child's
  };
  environment.loginName = "bob";
  // The child's own part reaches to the end of the last path part that holds a mark. In
  // /srv/p-%u-x/%u.art/in that is bob.art, so own stops there and leaves out "in". A folder
  // without the mark has an empty own part.
  const Case cases[] = {
      {{"--savedir=/srv/class/%u"}, "", "/srv/class/bob", "/srv/class/bob"},
      {{}, "savedir = /srv/class/%u\n", "/srv/class/bob", "/srv/class/bob"},
      {{"--savedir=%u"}, "", "/work/here/bob", "/work/here/bob"},
      {{"--savedir=/srv/%u/pictures"}, "", "/srv/bob/pictures", "/srv/bob"},
      {{"--savedir=/srv/p-%u-x/%u.art/in"}, "", "/srv/p-bob-x/bob.art/in", "/srv/p-bob-x/bob.art"},
      // Only %u is a mark; any other % is the folder's own.
      {{"--savedir=/srv/100%/%d"}, "", "/srv/100%/%d", ""},
      {{"--savedir=/srv/class"}, "", "/srv/class", ""},
  };
  for (const Case& c : cases) {
    Write("sysA", c.systemFile);
    const Request request = Read(c.args);
    const std::string shown = testing::PrintToString(c.args) + c.systemFile;
    EXPECT_EQ(request.kind, Request::Kind::Run) << shown << ": " << request.error;
    EXPECT_EQ(request.settings.saveDir, c.folder) << shown;
    EXPECT_EQ(request.ownFolder, c.own) << shown;
  }
  // The launcher is told the child's folder, and prepares that one.
  EXPECT_EQ(settings::SaveDirAnswer(Read({"--print-savedir", "--savedir=/srv/class/%u"})),
            "savedir=/srv/class/bob\n");
  // Without %u the login name plays no part, whatever it is.
  environment.loginName = "a/b";
  EXPECT_EQ(Read({"--savedir=/srv/class"}).kind, Request::Kind::Run);
}

TEST_F(OptionsTest, ALoginNameThatCouldLeadElsewhereIsRefused) {
  // Two dots are refused even inside a name, as in a..b, and not just when they are the whole
  // name. An empty login name and a missing one get different messages.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"", "the login name '' cannot name a folder"},
      {".", "the login name '.' cannot name a folder"},
      {"..", "the login name '..' cannot name a folder"},
      {"a..b", "the login name 'a..b' cannot name a folder"},
      {"../bob", "the login name '../bob' cannot name a folder"},
      {"a/b", "the login name 'a/b' cannot name a folder"},
      {"bob\n", "the login name 'bob\\x0a' cannot name a folder"},
      {std::nullopt, "there is no login name for this user"},
  };
  for (const auto& [name, why] : cases) {
    environment.loginName = name;
    const Request request = Read({"--print-savedir", "--savedir", "/srv/class/%u"});
    // Refused is kept apart from Usage: the words themselves are well formed, but the folder they
    // ask for cannot be named.
    EXPECT_EQ(request.kind, Request::Kind::Refused) << why;
    // The message quotes the folder as it was given, with %u still in it.
    EXPECT_EQ(request.error, "the pictures folder '/srv/class/%u': " + why);
    // Nor does the launcher get a folder to make.
    EXPECT_EQ(settings::SaveDirAnswer(request), "");
  }
}

TEST_F(OptionsTest, TheChildsFolderIsMadeOnFirstUseAndMustBeTheirs) {
  // The current folder belongs to the whole process, and EnterPicturesFolder changes it. This
  // object is a local and so is destroyed before the fixture's folder_.
  const ScopedCurrentFolder stay(folder_.Path());
  environment.loginName = "bob";
  // Nothing in the test makes this folder, so entering the child's folder also depends on its
  // parent being made.
  const fs::path classFolder = folder_ / "class";
  Request request = Read({"--savedir", (classFolder / "%u").string()});
  std::string why;
  ASSERT_TRUE(settings::EnterPicturesFolder(request, why)) << why;
  // Paths are compared as text, while the current folder comes back with links resolved, so the
  // temporary folder's own path must be free of links.
  EXPECT_EQ(fs::current_path(), classFolder / "bob");
  // A second start goes into the same folder.
  ASSERT_TRUE(settings::EnterPicturesFolder(request, why)) << why;
  EXPECT_EQ(fs::current_path(), classFolder / "bob");
  // Another child's folder (or link) put where this child's goes is refused; root only can make
  // one that is another user's.
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's folder needs root";
  for (const char* kind : {"folder", "link"}) {
    const fs::path ann = classFolder / "ann";
    // Clears what the round before left, since neither a folder nor a link can be made where
    // something already stands.
    fs::remove_all(ann);
    if (std::string(kind) == "folder") {
      fs::create_directory(ann);
    } else {
      // The link leads to a folder owned by the user running the test, so a check that followed it
      // would find nothing wrong. Only the owner of the link itself gives it away.
      fs::create_directory_symlink(classFolder / "bob", ann);
    }
    // lchown changes the link itself; chown would follow it and give bob's folder away instead.
    // The id just has to differ from the 0 this part runs under.
    ASSERT_EQ(::lchown(ann.c_str(), 65534, 65534), 0);
    environment.loginName = "ann";
    Request other = Read({"--savedir", (classFolder / "%u").string()});
    EXPECT_FALSE(settings::EnterPicturesFolder(other, why)) << kind;
    EXPECT_EQ(why, ann.string() + ": made by another user: not used") << kind;
    // A refusal must leave the program where it was, in bob's folder from the calls above.
    EXPECT_EQ(fs::current_path(), classFolder / "bob") << kind;
  }
}

TEST(SettingOptions, TakesTheSettingsOptionsOnly) {
  const std::vector<std::string> args = {"--noquit",        "--chord-wait", "80",          "--help",
                                         "--print-savedir", "--frames",     "--chord-wait"};
  Settings chosen;
  // The table's options write into chosen, so chosen has to outlive the table.
  const std::vector<arguments::Option> table = settings::SettingOptions(chosen);
  size_t i = 0;
  EXPECT_EQ(arguments::TakeOption(table, args, i), std::nullopt);
  // TakeOption returns no value when it took the option, and an error text otherwise. It moves i
  // to the last word it used: from 1 to 2 here, where the value 80 stands, so a caller's usual
  // step forward lands on the next option.
  i = 1;
  EXPECT_EQ(arguments::TakeOption(table, args, i), std::nullopt);
  EXPECT_EQ(i, 2u);
  EXPECT_TRUE(chosen.noQuit);
  EXPECT_EQ(chosen.chordWaitMs, 80);
  // The words --help and --print-savedir are known to ReadRequest but set no field of Settings, so
  // this table does not have them.
  for (size_t other : {3u, 4u, 5u}) {
    i = other;
    EXPECT_EQ(arguments::TakeOption(table, args, i), "unknown option '" + args[other] + "'");
  }
  // This is the last word, so there is nothing after it to take as the value, and the result must
  // be an error and not a read past the end.
  i = 6;
  EXPECT_EQ(arguments::TakeOption(table, args, i), "option '--chord-wait' needs a value (MS)");
}

}  // namespace
