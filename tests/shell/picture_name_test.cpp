// Typing the picture's name: which keys are taken, the seven-character limit, Backspace, Enter
// on an empty name, what the field shows, and the block blinking by passes.
#include <string>

#include "running_shell_fixture.h"

namespace {

using machine::CharacterKey;
using machine::Key;
using machine::ScanKey;

std::vector<Key> Join(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Row 4 from column 2 to 19 as the field shows a finished name.
std::string NameRow(const std::string& name) {
  std::string row = " " + name + ".GRA";
  row.resize(18, ' ');
  return row;
}

// The cell at (row, column) of page 0 all in one colour.
bool CellIs(int row, int column, int colour) {
  return PixelsNotIn(0, 8 * (column - 1), 8 * (row - 1), 8 * column - 1, 8 * row - 1, colour)
      .empty();
}

}  // namespace

class PictureNameTest : public RunningShellTest {};

TEST_F(PictureNameTest, KeysTakenAndDropped) {
  const auto keys = [](std::string_view text) { return Keys(text); };
  struct Case {
    const char* what;
    std::string before;
    std::vector<Key> typed;
    std::string name;
  } cases[] = {
      {"upper-cased as typed", "", keys("cat\r"), "CAT"},
      {"question mark taken", "", keys("a?b\r"), "A?B"},
      {"at sign taken", "", keys("@x\r"), "@X"},
      {"digits, space and signs dropped", "", keys("0 9-_[`{~z\r"), "Z"},
      {"codes above 90 dropped", "", Join({CharacterKey(0x82), CharacterKey(0xDB)}, keys("q\r")),
       "Q"},
      {"keys without a character dropped", "",
       Join({ScanKey(0x48), ScanKey(0x3B), ScanKey(0x53)}, keys("q\r")), "Q"},
      {"Esc dropped", "", keys("\x1bq\r"), "Q"},
      {"eighth letter dropped", "", keys("abcdefgh\r"), "ABCDEFG"},
      {"Backspace to empty and once more", "", keys("cat\b\b\b\bx\r"), "X"},
      {"Enter on an empty name ignored", "", keys("\r\rq\r"), "Q"},
      {"an existing name extended", "DOG", keys("x\r"), "DOGX"},
      {"an existing name shortened", "DOG", keys("\b\r"), "DO"},
      {"an existing name kept by Enter alone", "DOG", keys("\r"), "DOG"},
      {"a full name takes no more", "ABCDEFG", keys("h\bi\r"), "ABCDEFI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell::State().pictureName = c.before;
    display::SetTextColour(4);
    for (const Key& key : c.typed) ASSERT_TRUE(host->PushKey(key));
    shell::EnterPictureName();
    EXPECT_EQ(shell::State().pictureName, c.name);
    EXPECT_TRUE(host->Keys().Empty());  // Enter ends it as it is read
    EXPECT_EQ(Visibility(), 0);
    EXPECT_EQ(display::State().activePage, 0);
    EXPECT_EQ(display::State().visualPage, 0);
    EXPECT_EQ(display::State().textColour, 9);
    ExpectTextOn(0, 2, 2, shell::kNameLabel, 9);
    ExpectTextOn(0, 4, 2, NameRow(c.name), 9);
  }
}

TEST_F(PictureNameTest, OpenUntilEnterOnAName) {
  // Enter alone first, then a letter many passes later.
  display::Page whileOpen{};
  int hiddenWhileOpen = 1;
  scripted->onPass = [&](int64_t pass) {
    if (pass == 1) host->PushKey(CharacterKey('\r'));
    if (pass == 300) {
      whileOpen = PageData(0);
      hiddenWhileOpen = Visibility();
      host->PushKey(CharacterKey('k'));
    }
    if (pass == 302) host->PushKey(CharacterKey('\r'));
  };
  shell::EnterPictureName();
  EXPECT_EQ(shell::State().pictureName, "K");
  EXPECT_EQ(Passes(), 302);
  EXPECT_EQ(hiddenWhileOpen, -1);
  display::State().pages[3] = whileOpen;
  ExpectTextOn(3, 2, 2, " ENTER FILE NAME: ", 9);
  // The block blinks right after the empty name.
  ExpectTextOn(3, 4, 2, std::string(" \xDB") + std::string(16, ' '), 9);
}

TEST_F(PictureNameTest, TheBlockBlinksEveryFourHundredAndOnePasses) {
  shell::State().pictureName = "DOG";
  // Column 6, just after the name: looked at from each pass's poll, before its blink step.
  std::vector<int64_t> changes;
  bool shown = false;
  scripted->onPass = [&](int64_t pass) {
    const bool block = CellIs(4, 6, 9);
    if (!block) {
      EXPECT_TRUE(CellIs(4, 6, 0)) << pass;
    }
    if (block != shown) changes.push_back(pass);
    shown = block;
    if (pass == 900) host->PushKey(CharacterKey('\r'));
  };
  shell::EnterPictureName();
  // Drawn in the pass where the counter is 200, wiped where it is back at 0.
  EXPECT_EQ(changes, (std::vector<int64_t>{202, 403, 603, 804}));
  ExpectTextOn(0, 4, 2, NameRow("DOG"), 9);
}

TEST_F(PictureNameTest, KeysPrintOverTheBlockAndBackspaceWipesToColumnNineteen) {
  shell::State().pictureName = "DOG";
  std::string rowWithBlock, rowAfterKey, rowAfterBackspace;
  const auto row4 = [] {
    std::string row;
    for (int column = 3; column <= 19; ++column)
      row += CellIs(4, column, 9) ? '#' : CellIs(4, column, 0) ? ' ' : '?';
    return row;
  };
  scripted->onPass = [&](int64_t pass) {
    if (pass == 250) {
      rowWithBlock = row4();
      host->PushKey(CharacterKey('s'));
    }
    if (pass == 252) {
      rowAfterKey = row4();
      host->PushKey(CharacterKey('\b'));
      host->PushKey(CharacterKey('\b'));
    }
    if (pass == 256) {
      rowAfterBackspace = row4();
      host->PushKey(CharacterKey('\r'));
    }
  };
  shell::EnterPictureName();
  // Letters show as "?" here: neither solid nor empty cells.
  EXPECT_EQ(rowWithBlock, "???#" + std::string(13, ' '));
  EXPECT_EQ(rowAfterKey, "????" + std::string(13, ' '));  // not drawn again until 200
  EXPECT_EQ(rowAfterBackspace, "??" + std::string(15, ' '));
  EXPECT_EQ(shell::State().pictureName, "DO");
}
