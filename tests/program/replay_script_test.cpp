// Replay scripts: what each line becomes and when, the lines refused, and how the replay
// machine carries the actions out on the virtual clock.
#include "replay/replay_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "machine/pc/named_keys.h"
#include "replay/replay_machine.h"
#include "run_state.h"

namespace {

using machine::CharacterKey;
using machine::Key;
using machine::ScanKey;
using replay::ParseScript;

// Parses a script held in a string. A ScriptError passes through to the caller, which the test of
// bad lines relies on.
replay::Script Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseScript(in);
}

TEST(ReplayScript, WaitsPlaceTheActionsOnTheClock) {
  const replay::Script script = Parse(
      "# a person at the machine\n"
      "move 3 4\n"
      "\n"
      "wait 250\n"
      "   press both  \n"
      "release right\r\n"
      "wait 0\n"
      "key Hi there<Enter><Up><F10><Space><Lt>>\n"
      "wait 1500\n"
      "shot out.png\n"
      "planes sub/CAT.ART\n"
      "wait 10\n");
  // Twelve lines give six actions: the comment, the blank line and the four waits make none, and a
  // wait only moves the moment of what follows.
  ASSERT_EQ(script.actions.size(), 6u);
  // 250 + 0 + 1500 + 10 ms. The last wait counts although no action comes after it, so a script
  // can keep the program running past its last action.
  EXPECT_EQ(script.endMicroseconds, 1'760'000);
  const int64_t at[] = {0, 250'000, 250'000, 250'000, 1'750'000, 1'750'000};
  const int line[] = {2, 5, 6, 8, 10, 11};
  for (size_t i = 0; i < script.actions.size(); ++i) {
    EXPECT_EQ(script.actions[i].atMicroseconds, at[i]) << i;
    EXPECT_EQ(script.actions[i].line, line[i]) << i;
  }
  const auto& move = std::get<replay::MovePointer>(script.actions[0].action);
  EXPECT_EQ(move.x, 3);
  EXPECT_EQ(move.y, 4);
  // The button flags say which buttons the line names and down says which way they go. So "both"
  // sets left and right, while "release right" leaves left unset and does not touch that button.
  const auto& press = std::get<replay::SetButtons>(script.actions[1].action);
  EXPECT_TRUE(press.down && press.left && press.right);
  const auto& release = std::get<replay::SetButtons>(script.actions[2].action);
  EXPECT_TRUE(!release.down && !release.left && release.right);
  // A name in angle brackets becomes one key, either a character code (Enter is 13) or a scan code
  // (Up is 72). The text ends in "<Lt>>", which gives "<" and then a plain ">", as a closing
  // bracket outside a name stands for itself.
  const std::vector<Key> keys = {
      CharacterKey('H'), CharacterKey('i'), CharacterKey(' '), CharacterKey('t'), CharacterKey('h'),
      CharacterKey('e'), CharacterKey('r'), CharacterKey('e'), CharacterKey(13),  ScanKey(72),
      ScanKey(68),       CharacterKey(' '), CharacterKey('<'), CharacterKey('>')};
  EXPECT_EQ(std::get<replay::TypeKeys>(script.actions[3].action).keys, keys);
  EXPECT_EQ(std::get<replay::TakeShot>(script.actions[4].action).path, "out.png");
  EXPECT_EQ(std::get<replay::SavePlanes>(script.actions[5].action).base, "sub/CAT.ART");
}

TEST(ReplayScript, NamedKeysAreTheKeyBuffersCodes) {
  // The codes the window's keys give, looked up by the names scripts use.
  const struct {
    const char* name;
    Key key;
  } cases[] = {
      {"Enter", CharacterKey(13)}, {"Esc", CharacterKey(27)}, {"Backspace", CharacterKey(8)},
      {"Tab", CharacterKey(9)},    {"Up", ScanKey(72)},       {"Down", ScanKey(80)},
      {"Left", ScanKey(75)},       {"Right", ScanKey(77)},    {"Home", ScanKey(71)},
      {"End", ScanKey(79)},        {"PgUp", ScanKey(73)},     {"PgDn", ScanKey(81)},
      {"Ins", ScanKey(82)},        {"Del", ScanKey(83)},      {"F1", ScanKey(59)},
      {"F10", ScanKey(68)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(replay::ParseKeyText(std::string("<") + c.name + ">"), std::vector<Key>{c.key})
        << c.name;
  }
}

// Each case gives the line that must be blamed and the exact message. The first and last have good
// lines before the bad one, so they fail if the count always said 1 or skipped comments and
// blanks.
TEST(ReplayScript, BadLinesAreReportedWithTheirNumber) {
  const struct {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"wait 10\nmove 320 0\n", 2, "X must be a whole number from 0 to 319, not \"320\""},
      {"move 0 200\n", 1, "Y must be a whole number from 0 to 199, not \"200\""},
      {"move -1 0\n", 1, "X must be a whole number from 0 to 319, not \"-1\""},
      {"move 1\n", 1, "usage: move X Y"},
      {"wait\n", 1, "usage: wait MS"},
      {"wait -5\n", 1, "MS must be a whole number from 0 to 86400000, not \"-5\""},
      {"wait 1.5\n", 1, "MS must be a whole number from 0 to 86400000, not \"1.5\""},
      {"wait 99999999999\n", 1,
       "MS must be a whole number from 0 to 86400000, not \"99999999999\""},
      {"press centre\n", 1, "buttons are left, right, middle or both, not \"centre\""},
      {"release\n", 1, "usage: release left|right|middle|both"},
      {"key\n", 1, "usage: key TEXT"},
      {"key <Return>\n", 1, "no key is called <Return>"},
      {"key a<b\n", 1, "\"<\" opens a key name that has no \">\" (type <Lt> for \"<\")"},
      {"key caf\xC3\xA9\n", 1, "only printable ASCII characters and <Name> keys can be typed"},
      {"keydown\n", 1, "usage: keydown NAME"},
      {"keyup Space Up\n", 1, "usage: keyup NAME"},
      {"keydown Fire\n", 1, "no key is called \"Fire\""},
      {"print now\n", 1, "usage: print"},
      {"shot\n", 1, "usage: shot FILE.png"},
      {"planes A B\n", 1, "usage: planes BASE"},
      {"# fine\n\nclick 3 4\n", 3, "unknown command \"click\""},
  };
  for (const auto& c : cases) {
    try {
      // Reached past only if the line was accepted. The failure added next is not fatal, so the
      // remaining cases still run.
      Parse(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const replay::ScriptError& error) {
      EXPECT_EQ(error.line(), c.line) << c.text;
      EXPECT_STREQ(error.what(), c.message) << c.text;
    }
  }
}

// The machine alone, polled as the program polls it.
class ReplayMachineTest : public testing::Test {
 protected:
  replay::ReplayMachine& Install(const std::string& text) {
    return FreshRun<replay::ReplayMachine>(Parse(text));
  }
  // Puts a headless machine back in place of the replay one, so no script is left to act or end a
  // later test.
  void TearDown() override { FreshRun<machine::HeadlessMachine>(); }
};

TEST_F(ReplayMachineTest, ActionsHappenAtTheFirstPollOnOrAfterTheirMoment) {
  replay::ReplayMachine& host = Install(
      "move 5 6\n"
      "wait 10\n"
      "press left\n"
      "key A\n"
      "release left\n"
      "press right\n"
      "wait 5\n");
  // Nothing happens before the program polls.
  EXPECT_EQ(host.Pointer().x, 0);
  // The move is due at moment 0 but still needs a poll to happen, which is why the pointer was at
  // 0 before this one.
  host.PassSlot();  // 2.5 ms
  EXPECT_EQ(host.Pointer().x, 5);
  EXPECT_EQ(host.Pointer().y, 6);
  EXPECT_FALSE(host.Pointer().right);
  host.PassSlot();  // 5 ms
  host.PassSlot();  // 7.5 ms
  // Sound waits poll at the speaker's steps of about 1.72 ms: 8.58 ms, then 10.30 ms.
  host.WaitPoll();
  EXPECT_TRUE(host.Keys().Empty());
  EXPECT_FALSE(host.Pointer().right);
  host.WaitPoll();
  EXPECT_GE(host.NowMicroseconds(), 10'000);
  // The second bound is one speaker step past the due time: the actions must come at the first
  // poll after 10 ms, not at a later one.
  EXPECT_LT(host.NowMicroseconds(), 10'000 + 1717);
  // Everything of that moment, in order: the left press never shows, the right one does.
  EXPECT_FALSE(host.Pointer().left);
  // The left press and its release fall in the same poll, so the program never sees that button
  // down. A click needs a wait between press and release to be noticed.
  EXPECT_TRUE(host.Pointer().right);
  EXPECT_EQ(host.Pointer().x, 5);
  EXPECT_EQ(host.Keys().Take(), CharacterKey('A'));
  // The script is over at 15 ms: the poll that reaches it unwinds the program.
  host.PassSlot();  // 12.8 ms
  // This poll comes at about 15.3 ms, the first at or after the end. ScriptOver is thrown out of
  // the poll itself, so code under the program's own loops must let it pass.
  EXPECT_THROW(host.PassSlot(), replay::ScriptOver);
  EXPECT_GE(host.NowMicroseconds(), 15'000);
}

TEST_F(ReplayMachineTest, TheMiddleButtonComesAndGoesUnderAHeldLeftOne) {
  replay::ReplayMachine& host = Install(
      "press left\nwait 10\n"
      "press middle\nwait 10\n"
      "release middle\nwait 10\n"
      "press middle\nrelease left\nwait 10\n"
      "release middle\nwait 10\n");
  // What the driver reports after each moment: the middle button reads as both.
  int64_t moment = 0;
  // One reading for each 10 ms moment. Bit 0 is left, bit 1 right and bit 2 middle, so a middle
  // press reads 7. At 30 ms the left button is let go as the middle goes down, and it is still 7;
  // the final release gives 0 because nothing is held any more.
  for (const int16_t buttons : {1, 7, 1, 7, 0}) {
    // Polls at least once, so the press at moment 0 is carried out before the first reading. The
    // last reading is at 40 ms, before the script ends at 50 ms and a poll would throw.
    do {
      host.PassSlot();
    } while (host.NowMicroseconds() < moment);
    machine::DriverRegisters read{machine::kReadPosition};
    host.Driver().Call(read, host);
    EXPECT_EQ(read.bx, buttons) << "at " << moment;
    moment += 10'000;
  }
}

TEST_F(ReplayMachineTest, AnEmptyScriptEndsAtTheFirstPoll) {
  replay::ReplayMachine& host = Install("# nothing\n");
  // With no waits the end is at 0, so the very first poll has already reached it, here through the
  // sound wait rather than a slot.
  EXPECT_THROW(host.WaitPoll(), replay::ScriptOver);
}

TEST_F(ReplayMachineTest, TypingIntoAFullBufferLosesTheKeysAsTheKeyboardDid) {
  replay::ReplayMachine& host = Install("key ABCDEFGHIJKLMNOPQRST\nwait 100\n");
  // One poll types all twenty letters, A to T, with nothing taken out between them. The wait after
  // them keeps this poll from ending the script.
  host.PassSlot();
  EXPECT_EQ(host.Keys().Count(), machine::KeyBuffer::kCapacity);
  // The oldest keys are the ones kept: A to O come out in order, and later letters push none of
  // them out.
  for (char c = 'A'; c <= 'O'; ++c) EXPECT_EQ(host.Keys().Take(), CharacterKey(c));
}

}  // namespace

// Runs one script twice, with the keyboard pointer off and then on, to show that the same held
// keys go either to the key buffer or to the pointer.
TEST_F(ReplayMachineTest, HeldKeysTypeUnlessTheKeyboardPointerTakesThem) {
  const std::string script =
      "keydown Space\n"
      "keydown KP5\n"
      "keydown Up\n"
      "wait 5\n"
      "keyup Space\n"
      "wait 50\n";
  {
    replay::ReplayMachine& host = Install(script);
    // All three keys go down at moment 0, so one slot of 2.5 ms carries them out, before Space
    // comes up at 5 ms.
    host.PassSlot();
    // Keypad 5 types nothing without Num Lock.
    EXPECT_EQ(host.Keys().Take(), CharacterKey(' '));
    EXPECT_EQ(host.Keys().Take(), ScanKey(72));
    EXPECT_TRUE(host.Keys().Empty());
    EXPECT_FALSE(host.Pointer().left);
  }
  settings::Settings keyboard;
  keyboard.keyboard = true;
  replay::ReplayMachine& host = FreshRun<replay::ReplayMachine>(Parse(script), keyboard);
  host.PassSlot();
  // The pointer takes the keys instead of the buffer: Space and keypad 5 hold the left button and
  // Up moves it, so none of them is typed as well.
  EXPECT_TRUE(host.Keys().Empty());
  EXPECT_TRUE(host.Pointer().left);
  EXPECT_EQ(host.Pointer().y, 99);  // a step up from the middle, where the driver starts
  // Three more slots reach 10 ms, past the release of Space at 5 ms and well before the end at 55
  // ms. The button is held by two keys, and letting one go must not release it.
  for (int i = 0; i < 3; ++i) host.PassSlot();
  // Space let go, keypad 5 still holds the left button.
  EXPECT_TRUE(host.Pointer().left);
}
