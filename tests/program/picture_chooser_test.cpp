// LOAD with the picture chooser: the whole run on the replay machine, in a folder of pictures
// each of one colour, saved a minute apart so the last written is the newest.
#include "shell/picture_chooser.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "program/program_driver.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace {

using program_test::Session;
using shell::ButtonBox;

// Never the desk's grey, so a small picture is told from an empty cell; thirteen, so the
// twelve cells of a page all differ.
constexpr std::array kColours = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14};
constexpr int kDesk = shell::kDeskColour;
constexpr int kWhite = 15;

std::string NameOf(int i) {
  return std::string("P") + static_cast<char>('A' + i / 26) + static_cast<char>('A' + i % 26);
}
int ColourOf(int i) { return kColours[static_cast<size_t>(i) % kColours.size()]; }

void WritePicture(const Session& s, const std::string& name, int colour, int64_t seconds) {
  program_test::WriteOneColourPicture(s.Folder(), name, colour, ".GRA");
  for (int k = 0; k < 4; ++k) {
    const std::string path = s.File(pictures::PlaneFileName(name, k, ".GRA")).string();
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  }
}

// Pictures 0 .. count-1; with `damaged`, a newest one more whose plane 2 is no plane file.
void WritePictures(const Session& s, int count, bool damaged) {
  for (int i = 0; i < count; ++i) WritePicture(s, NameOf(i), ColourOf(i), 1'000'000 + 60 * i);
  if (!damaged) return;
  WritePicture(s, "BROKEN", 1, 1'000'000 + 60 * count);
  std::FILE* file = std::fopen(s.File("BROKEN2.GRA").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_GE(std::fputs("not a picture", file), 0);
  ASSERT_EQ(std::fclose(file), 0);
}

settings::Settings WithChooser(bool on) {
  settings::Settings chosen;
  chosen.pictureChooser = on;
  return chosen;
}

controls::At Middle(const ButtonBox& box) { return {(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2}; }
controls::At CellPoint(int cell) { return Middle(shell::ChooserPictureBox(cell)); }

enum class Click { Back, On, Right };

struct ShownCase {
  const char* what;
  int pictures;
  bool damaged;
  std::vector<Click> clicks;  // in the chooser, before looking
  // What cells 0-11 show: the colour in the middle of each small picture (the desk's grey
  // for an empty cell or none), and whether the page strip is there.
  std::vector<int> cells;
  bool strip;
  int picturesRead;  // at most a screen's worth, each once
};

// Cells from picture `newest` down, `count` of them, the rest left empty.
std::vector<int> Down(int newest, int count) {
  std::vector<int> cells(shell::kChooserCells, kDesk);
  for (int c = 0; c < count; ++c) cells[c] = ColourOf(newest - c);
  return cells;
}

TEST(PictureChooser, ShowsThePicturesNewestFirstAPageAtATime) {
  std::vector<int> damagedFirst = Down(15, 12);
  damagedFirst.insert(damagedFirst.begin(), kDesk);
  damagedFirst.pop_back();
  const ShownCase cases[] = {
      {"one picture", 1, false, {}, Down(0, 1), false, 1},
      {"seventeen: the first page", 17, false, {}, Down(16, 12), true, 12},
      {"seventeen: the second", 17, false, {Click::On}, Down(4, 5), true, 17},
      {"seventeen: back from the first is the last",
       17,
       false,
       {Click::Back},
       Down(4, 5),
       true,
       17},
      {"seventeen: on past the last is the first",
       17,
       false,
       {Click::On, Click::On},
       Down(16, 12),
       true,
       17},
      {"500: the last page", 500, false, {Click::Back}, Down(7, 8), true, 20},
      {"500: pages come back from memory",
       500,
       false,
       {Click::Back, Click::On},
       Down(499, 12),
       true,
       20},
      {"a damaged picture is an empty cell", 16, true, {}, damagedFirst, true, 12},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    WritePictures(s, c.pictures, c.damaged);
    s.Start().Click(controls::ControlPoint(shell::Control::Load)).Wait(program_test::kFeedbackMs);
    for (const Click click : c.clicks)
      s.Click(Middle(click == Click::On ? shell::kChooserOn : shell::kChooserBack)).Wait(300);
    s.Run(WithChooser(true));
    for (int cell = 0; cell < shell::kChooserCells; ++cell) {
      const controls::At at = CellPoint(cell);
      EXPECT_EQ(Session::Pixel(shell::kDisplayPage, at.x, at.y), c.cells[cell]) << cell;
    }
    // The page strip's back button, its frame light on top.
    EXPECT_EQ(Session::Pixel(shell::kDisplayPage, 50, 171), c.strip ? 15 : kDesk);
    EXPECT_EQ(shell::Chooser().picturesRead, c.picturesRead);
    // Nothing was loaded, and the name field still waits.
    EXPECT_EQ(shell::State().pictureName, "");
    EXPECT_EQ(Session::Pixel(shell::kPicturePage, 100, 100), kWhite);
  }
}

struct ChosenCase {
  const char* what;
  int pictures;
  bool damaged;
  bool chooser;
  std::function<void(Session&)> hand;  // after LOAD's click and its feedback
  std::string name;                    // in the name field afterwards
  int picture;                         // the picture page's colour afterwards
  bool errorTones;                     // LOAD's answer to a failure
};

bool Sounded(const Session& s, int frequency) {
  const auto& log = s.SoundLog();
  return std::any_of(log.begin(), log.end(),
                     [&](const auto& entry) { return entry.frequency == frequency; });
}

TEST(PictureChooser, AClickLoadsThePictureAsLoadOfItsName) {
  const auto clickAt = [](controls::At at) { return [at](Session& s) { s.Click(at).Wait(500); }; };
  const ChosenCase cases[] = {
      {"the newest at (40, 30)", 1, false, true, clickAt({40, 30}), NameOf(0), ColourOf(0), false},
      {"a click on its name", 17, false, true, clickAt({40 + 2 * 80, 52 + 56}), NameOf(10),
       ColourOf(10), false},
      {"on the second page", 17, false, true,
       [](Session& s) {
         s.Click(Middle(shell::kChooserOn)).Wait(300).Click(CellPoint(4)).Wait(500);
       },
       NameOf(0), ColourOf(0), false},
      {"the oldest of 500", 500, false, true,
       [](Session& s) {
         s.Click(Middle(shell::kChooserBack)).Wait(300).Click(CellPoint(7)).Wait(500);
       },
       NameOf(0), ColourOf(0), false},
      {"beside a damaged one", 3, true, true, clickAt(CellPoint(1)), NameOf(2), ColourOf(2), false},
      {"the damaged one: LOAD's two tones, nothing loaded", 3, true, true, clickAt(CellPoint(0)),
       "BROKEN", kWhite, true},
      {"an empty cell does nothing", 2, false, true,
       [](Session& s) { s.Click(CellPoint(5)).Wait(300).Click(CellPoint(1)).Wait(500); }, NameOf(0),
       ColourOf(0), false},
      {"the right button goes back", 5, false, true,
       [](Session& s) { s.RightClick(CellPoint(0)).Wait(500); }, "", kWhite, false},
      {"no pictures: the name is asked for", 0, false, true,
       [](Session& s) { s.Type("CAT<Enter>").Wait(500); }, "CAT", kWhite, true},
      {"without the setting the name is asked for", 2, false, false,
       [](Session& s) { s.Click(40, 30).Type("PAA<Enter>").Wait(500); }, "PAA", ColourOf(0), false},
  };
  for (const ChosenCase& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    WritePictures(s, c.pictures, c.damaged);
    s.Start().Click(controls::ControlPoint(shell::Control::Load)).Wait(program_test::kFeedbackMs);
    c.hand(s);
    s.Run(WithChooser(c.chooser));
    EXPECT_EQ(shell::State().pictureName, c.name);
    EXPECT_EQ(Session::Pixel(shell::kPicturePage, 100, 100), c.picture);
    EXPECT_EQ(Sounded(s, 1500) && Sounded(s, 1000), c.errorTones);
    // Back on the main screen: the grid is gone.
    for (int cell = 0; cell < shell::kChooserCells; ++cell) {
      const controls::At at = CellPoint(cell);
      EXPECT_EQ(Session::Pixel(shell::kDisplayPage, at.x, at.y),
                Session::Pixel(shell::kToolbarPage, at.x, at.y))
          << cell;
    }
  }
}

TEST(PictureChooser, ReducesBlocksToTheirCommonestColourKeepingThinStrokes) {
  const struct {
    const char* what;
    std::function<int(int x, int y)> pixel;  // within the first 5x5 block
    int expected;
  } cases[] = {
      {"white", [](int, int) { return 15; }, 15},
      {"a stroke a pixel wide on white", [](int x, int) { return x == 2 ? 4 : 15; }, 4},
      {"a dot on white is lost", [](int x, int y) { return x == 2 && y == 2 ? 4 : 15; }, 15},
      {"the commonest", [](int x, int y) { return x + y < 5 ? 9 : 12; }, 9},
      {"a thin white line on red is lost", [](int x, int) { return x == 2 ? 15 : 12; }, 12},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> colours(320 * 200, 0);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        colours[static_cast<size_t>(y) * 320 + x] = static_cast<uint8_t>(c.pixel(x, y));
    const shell::ReducedPicture reduced =
        shell::Reduce(std::span<const uint8_t, 320 * 200>(colours.data(), colours.size()));
    EXPECT_EQ(reduced.colours[0], c.expected) << c.what;
    EXPECT_EQ(reduced.colours[1], 0) << c.what;
  }
}

}  // namespace
