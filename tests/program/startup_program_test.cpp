// The program from its first moment: the intro on page 0, the title's wait, a missing intro
// picture, and the pages start-up leaves for the main loop, all run through the replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "program/program_driver.h"
#include "shell/shell_fixture.h"

namespace {

using program_test::kSplashColour;
using program_test::kTitleColour;
using program_test::PixelsNotColour;
using program_test::Session;
using replay::RunEnd;

// Where page 0 differs from the pristine main screen of page 7 after start-up: the colour
// well in black and the marks over the thinnest pen and the single dot.
PixelSet FirstStatusMarks() {
  PixelSet marked;
  for (int y = 181; y <= 195; ++y)
    for (const auto& p : Row(y, 4, 22)) marked.insert(p);
  for (const auto& p : MarkPixels(10, 135)) marked.insert(p);
  for (const auto& p : MarkPixels(148, 162)) marked.insert(p);
  return marked;
}

TEST(ProgramStartUp, ThroughTheIntroToTheMainScreen) {
  Session s;
  s.Start();
  ASSERT_EQ(s.Run().end, RunEnd::ScriptOver) << s.Outcome().message;
  EXPECT_EQ(display::State().activePage, 0);
  EXPECT_EQ(display::State().visualPage, 0);
  const struct {
    display::PageIndex page;
    int everywhere;
  } plain[] = {{1, 0}, {3, 0}, {4, 15}, {5, 15}, {6, 15}};
  for (const auto& p : plain) EXPECT_EQ(PixelsNotColour(p.page, p.everywhere), 0) << p.page;
  // Page 0 is the main screen with the first status marks.
  EXPECT_EQ(PagesDiffer(0, 7), FirstStatusMarks());
  // Page 2 is the message screen: page 7 with the panel over its middle.
  for (const auto& [x, y] : PagesDiffer(2, 7))
    ASSERT_TRUE(x >= 2 && x <= 317 && y >= 84 && y <= 115) << x << "," << y;
  // Shown for the first time at the end of start-up.
  EXPECT_TRUE(s.Machine().ArrowVisible());
  // The last sounds were the intro's two-tone click.
  std::vector<int> tones;
  for (const auto& entry : s.SoundLog())
    if (entry.frequency != 0) tones.push_back(entry.frequency);
  ASSERT_GE(tones.size(), 2u);
  EXPECT_EQ(tones[tones.size() - 2], 400);
  EXPECT_EQ(tones.back(), 300);
}

TEST(ProgramStartUp, TheIntroShowsTheSplashThenHoldsTheTitle) {
  // Where a script ending at each moment leaves page 0; the pointer stays hidden throughout.
  const struct {
    int ms;
    int colour;
  } moments[] = {
      {500, kSplashColour},   // the splash is read while the opening rest plays
      {7500, kSplashColour},  // and stays up while the jingle plays
      {8300, kTitleColour},   // the jingle is over but for its last rest
      {30000, kTitleColour},  // nobody pressed anything
  };
  for (const auto& m : moments) {
    Session s;
    s.Wait(m.ms);
    ASSERT_EQ(s.Run().end, RunEnd::ScriptOver) << m.ms << " ms: " << s.Outcome().message;
    EXPECT_EQ(display::State().visualPage, 0);
    EXPECT_EQ(PixelsNotColour(0, m.colour), 0) << m.ms << " ms";
    EXPECT_FALSE(s.Machine().ArrowVisible()) << m.ms << " ms";
  }
}

TEST(ProgramStartUp, TheTitleIsLeftByAnyKeyOrButton) {
  const struct {
    const char* what;
    std::function<void(Session&)> act;
  } presses[] = {
      {"a letter", [](Session& s) { s.Type("x"); }},
      {"a cursor key", [](Session& s) { s.Key("Up"); }},
      {"the left button", [](Session& s) { s.Click(0, 199); }},
      {"the right button", [](Session& s) { s.RightClick(0, 199); }},
      {"both buttons", [](Session& s) { s.Click(0, 199, program_test::Button::Both); }},
  };
  for (const auto& p : presses) {
    Session s;
    s.Wait(program_test::kTitleShownMs);
    p.act(s);
    s.Wait(program_test::kMainScreenMs - s.Ms());
    ASSERT_EQ(s.Run().end, RunEnd::ScriptOver) << p.what << ": " << s.Outcome().message;
    EXPECT_EQ(PagesDiffer(0, 7), FirstStatusMarks()) << p.what << ": the main screen is up";
    EXPECT_TRUE(s.Machine().ArrowVisible()) << p.what;
    // The key that ended the wait was taken; nothing else waits.
    EXPECT_TRUE(s.Machine().Keys().Empty()) << p.what;
  }
}

TEST(ProgramStartUp, AMissingOrDamagedIntroPictureEndsTheRun) {
  const struct {
    const char* file;
    bool missing;    // else its first byte is wrong
    int pageColour;  // what page 0 shows when the run stops
  } cases[] = {
      {"MORVIX0.ART", true, 0},
      {"MORVIX2.ART", true, kSplashColour & 3},  // two planes of the splash were read
      {"MORVIX1.ART", false, kSplashColour & 1},
      {"QUORTEL0.ART", true, 0},  // the splash was cleared away
      {"QUORTEL3.ART", false, kTitleColour & 7},
  };
  for (const auto& c : cases) {
    Session s;
    if (c.missing) {
      std::filesystem::remove(s.File(c.file));
    } else {
      std::fstream file(s.File(c.file), std::ios::in | std::ios::out | std::ios::binary);
      file.put('\x00');
    }
    s.Wait(60000);
    const replay::RunOutcome& outcome = s.Run();
    EXPECT_EQ(outcome.end, RunEnd::Failed) << c.file;
    EXPECT_EQ(outcome.status, 1) << c.file;
    EXPECT_NE(outcome.message.find(c.file), std::string::npos)
        << c.file << ": \"" << outcome.message << "\"";
    EXPECT_EQ(PixelsNotColour(0, c.pageColour), 0) << c.file;
    // Long before the script's end: the run stops at the fault.
    EXPECT_LT(s.EndedAtMicroseconds(), 10'000'000) << c.file;
  }
}

}  // namespace
