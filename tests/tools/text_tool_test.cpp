// The text tool: which keys make the message, the 35-character limit, Esc, the letters and
// their shadows in the letter colour, the box round the message's place and the ranges.
#include <set>
#include <string>

#include "core/random.h"
#include "program/program.h"
#include "tool_fixture.h"

namespace {

using machine::CharacterKey;
using machine::Key;
using machine::ScanKey;

// The message at (x, y) from the cell font: each lit pixel in `letter`, its shadow one pixel
// down and right in letter - 8 wherever no lit pixel of the same letter lies.
PixelColours Message(const std::string& text, int x, int y, int letter) {
  PixelColours map;
  for (size_t i = 0; i < text.size(); ++i) {
    const display::Glyph& g = display::CellFont()[static_cast<unsigned char>(text[i])];
    const int left = x + 9 * static_cast<int>(i);
    const auto lit = [&](int k, int r) {
      return k >= 0 && r >= 0 && k < 8 && r < 8 && (g[r] >> (7 - k) & 1);
    };
    for (int r = 0; r < 9; ++r)
      for (int k = 0; k < 9; ++k) {
        if (lit(k, r))
          map[{left + k, y + r}] = letter;
        else if (lit(k - 1, r - 1))
          map[{left + k, y + r}] = letter - 8;
      }
  }
  return map;
}

// Every pixel of the page in one colour, then the message over it.
PixelColours Over(int background, const PixelColours& message) {
  PixelColours map;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) map[{x, y}] = background;
  for (const auto& [p, c] : message) map[p] = c;
  return map;
}

std::vector<Key> Typed(const std::string& text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(CharacterKey(static_cast<uint8_t>(c)));
  return keys;
}

// The box colour after `draws` boxes: 12, then a colour from each random draw.
int BoxColourAfter(int draws) {
  uint32_t state = 327680;
  int colour = 12;
  for (int i = 0; i < draws; ++i) {
    state = (state * 16598013u + 12820163u) & 0xFFFFFF;
    colour = static_cast<int>(state / 16777216.0 * 5) + 9;
  }
  return colour;
}

}  // namespace

class TextToolTest : public ToolTest {
 protected:
  // Keys go in one a pass while the message is typed; once placing has narrowed the pointer's
  // range the script moves the pointer, one step a read. shown[i] and picture[i] are pages 0
  // and 5 after placement iteration i, placingRange the range while placing.
  void RunText(const std::vector<Key>& keys, const std::vector<Step>& script) {
    shown.clear();
    picture.clear();
    const machine::DriverRange full = host->Driver().Range();
    size_t nextKey = 0, nextStep = 0;
    int64_t idle = 0;
    scripted->onPass = [&](int64_t) {
      if (host->Driver().Range() == full && nextStep == 0) {
        if (nextKey < keys.size())
          host->PushKey(keys[nextKey++]);
        else if (++idle > 5000)
          throw StopRun{};  // the entry never ended
        return;
      }
      if (nextStep == 0) placingRange = host->Driver().Range();
      TakeStep(script, nextStep);
    };
    try {
      tools::TextTool();
    } catch (const StopRun&) {
      ADD_FAILURE() << "the text tool did not end";
    }
    scripted->onPass = nullptr;
    EXPECT_EQ(nextKey, keys.size());
    EXPECT_EQ(nextStep, script.size());
    RunOutSound();
  }

  const std::vector<Step> kClickAt10x20 = {Held(10, 20), Up(10, 20), Right(10, 20)};
  machine::DriverRange placingRange{};
};

TEST_F(TextToolTest, KeysMakeTheMessage) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string message;
  } cases[] = {
      {"letters upper-cased, space and ! taken", Typed("hi !\r"), "HI !"},
      {"comma and hyphen dropped", Typed("a,-b\r"), "AB"},
      {"digits, stop and question mark", Typed("0.9?\r"), "0.9?"},
      {"keys without a character and other codes dropped",
       {ScanKey(0x48), CharacterKey(0x82), CharacterKey('@'), CharacterKey('q'), CharacterKey(13)},
       "Q"},
      {"Enter on an empty message ignored", Typed("\r\rz\r"), "Z"},
      {"Backspace removes the last and is ignored when empty", Typed("\bab\b\b\bc\r"), "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseColour(4);
    SetPicture([](int, int) { return 1; });
    RunText(c.keys, kClickAt10x20);
    EXPECT_EQ(NotColour(PageData(5), -1), Over(1, Message(c.message, 10, 20, 12)));
    EXPECT_EQ(NotColour(PageData(6), -1), Over(1, {}));
  }
}

TEST_F(TextToolTest, ThirtySixKeysKeepThirtyFive) {
  SetPicture([](int, int) { return 1; });
  UseColour(9);
  RunText(Typed(std::string(36, 'w') + "\r"), {Held(4, 191), Up(4, 191), Right(4, 191)});
  // 315 pixels wide: the pointer keeps to x 0-4 (doubled by the driver) and y 0-191.
  EXPECT_EQ(placingRange, (machine::DriverRange{0, 8, 0, 191}));
  EXPECT_EQ(NotColour(PageData(5), -1), Over(1, Message(std::string(35, 'W'), 4, 191, 9)));
  // When placing ends the whole screen is open again.
  EXPECT_EQ(host->Driver().Range(), (machine::DriverRange{0, 638, 0, 199}));
}

TEST_F(TextToolTest, LetterAndShadowColours) {
  struct Case {
    int colour, letter;
  } cases[] = {{4, 12}, {7, 15}, {12, 12}, {0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    UseColour(c.colour);
    SetPicture([](int, int) { return 1; });
    RunText(Typed("A1\r"), {Held(100, 60), Up(100, 60), Right(100, 60)});
    EXPECT_EQ(NotColour(PageData(5), -1), Over(1, Message("A1", 100, 60, c.letter)));
  }
}

TEST_F(TextToolTest, EscLeavesEverythingAsItWas) {
  SetPicture([](int, int) { return 3; });
  PaintPage(6, 2);
  const display::Page picture5 = PageData(5);
  const display::Page undo = PageData(6);
  const machine::DriverRange range = host->Driver().Range();
  RunText(Typed("ab\x1b"), {});
  EXPECT_EQ(Sounds(), Concat({kPressSounds, {{250, 33}, {200, 33}}}));
  EXPECT_TRUE(PageData(5) == picture5);
  EXPECT_TRUE(PageData(6) == undo);
  EXPECT_TRUE(PageData(0) == mainScreen);
  EXPECT_EQ(host->Driver().Range(), range);
  EXPECT_EQ(Visibility(), 0);
}

TEST_F(TextToolTest, TheBoxChangesColourRoundTheMessagesPlace) {
  SetPicture([](int, int) { return 15; });
  RunText(Typed("ok\r"), {Up(50, 40), Up(50, 40), Up(80, 60), Right(80, 60)});
  ASSERT_EQ(shown.size(), 3u);
  // The box spans the two letters' 18 pixels and the 9 rows.
  const PixelSet outline = RectOutline(50, 40, 68, 48);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const int b = BoxColourAfter(static_cast<int>(i));
    std::set<int> colours;
    for (const auto& [p, c] : NotColour(shown[i])) {
      EXPECT_TRUE(outline.count(p)) << p.first << "," << p.second;
      colours.insert(c);
    }
    EXPECT_EQ(NotColour(shown[i]).size(), outline.size());
    // Solid in the colour below, dashes over it.
    EXPECT_EQ(colours, (std::set<int>{b - 1, b}));
  }
  EXPECT_EQ(BoxColourAfter(0), 12);
  // Moved, the old box is wiped and the new one drawn after it.
  PixelSet moved;
  for (const auto& [p, c] : NotColour(shown[2])) moved.insert(p);
  EXPECT_EQ(moved, RectOutline(80, 60, 98, 68));
  EXPECT_EQ(Sounds(), Concat({kPressSounds, {{500, 33}, {400, 33}}}));
}

TEST_F(TextToolTest, HeldLeftStampsEveryIterationAndOneUndoTakesAllBack) {
  SetPicture([](int, int) { return 1; });
  UseColour(12);
  RunText(Typed("x\r"),
          {Held(10, 10), Held(30, 10), Up(30, 10), Both(30, 10), Up(30, 10), Right(30, 10)});
  PixelColours smear = Message("X", 10, 10, 12);
  for (const auto& [p, c] : Message("X", 30, 10, 12)) smear[p] = c;
  EXPECT_EQ(NotColour(picture[2], -1), Over(1, smear));
  // Both buttons undo and the tool goes on placing.
  EXPECT_EQ(NotColour(PageData(5), -1), Over(1, {}));
  EXPECT_EQ(Sounds(), Concat({kPressSounds, {{500, 33}, {400, 33}}, kUndoTones}));
}

// A finger placing the message at once and taken back by a second finger within the join
// wait ends as when its press waited: the frame's colours run on alike, so the screens match.
TEST_F(TextToolTest, AFingersPlacingTakenBackEndsAsWhenItWaited) {
  UseColour(12);
  const auto run = [&](const std::vector<Step>& script) { RunText(Typed("hi\r"), script); };
  const std::vector<Step> first = {Held(10, 10), Held(30, 20), Up(30, 20)};
  const auto way = [&](FingerWay w) {
    return RunFingerUndo(run, first, w, {100, 150}, {120, 160}, [](int, int) { return 1; });
  };
  const FingerUndo waited = way(kWaited);
  const FingerUndo takenBack = way(kTakenBack);
  EXPECT_TRUE(takenBack.picture == waited.picture);
  EXPECT_TRUE(takenBack.finalPicture == waited.finalPicture);
  EXPECT_TRUE(takenBack.shown == waited.shown);
  EXPECT_TRUE(takenBack.undoPage == waited.undoPage);
  EXPECT_EQ(takenBack.sounds, waited.sounds);
  EXPECT_FALSE(way(kNeverTakenBack).finalPicture == waited.finalPicture);
}

TEST_F(TextToolTest, TheTextButtonStartsTheTool) {
  PointerAt(controls::ControlPoint(shell::Control::Text));
  Type("\x1b");
  program::MainLoopPass();
  RunOutSound();
  EXPECT_EQ(Sounds(), Concat({kPressSounds, {{250, 33}, {200, 33}}}));
  EXPECT_TRUE(PageData(0) == mainScreen);
}
