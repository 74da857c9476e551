// The whole program with SAVE's names of its own: the settings reach SAVE, and a child's
// clicks and keys on the replay machine answer it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "display/display.h"
#include "file_contents.h"
#include "pictures/pictures.h"
#include "program/program_driver.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;
using program_test::Session;

constexpr controls::At kSave = controls::ControlPoint(shell::Control::Save);
constexpr controls::At kNew = controls::ControlPoint(shell::Control::New);
constexpr controls::At kNameField = controls::ControlPoint(shell::Control::NameField);
constexpr int kSaveMs = 1500;

// Another child's picture, all one byte, under the name.
void OthersPicture(const fs::path& folder, const std::string& name) {
  const std::vector<uint8_t> plane(pictures::kLongestData, 0x55);
  const std::vector<uint8_t> bytes = pictures::PlaneFileBytes(plane);
  for (int k = 0; k < 4; ++k)
    std::ofstream(folder / pictures::PlaneFileName(name, k, ".GRA"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Compares plane 0 alone, so it tells two pictures apart only if they differ in that plane.
bool Holds(const Session& s, const std::string& name, const std::string& planeZero) {
  return FileContents(s.File(name + "0.GRA")) == planeZero;
}

// Plane 0's file of the picture as the run left it.
std::string PictureFileZero() {
  // Page 5 still has the picture after the run ends, so this must be read before another run draws
  // over it. Encoding the page as a plane file lets it be compared with a saved file byte for
  // byte.
  const std::vector<uint8_t> bytes = pictures::PlaneFileBytes(display::ReadPagePlane(5, 0));
  return std::string(bytes.begin(), bytes.end());
}

// One setting and one answer to it. The last name in saved is also the name the shell must show
// after the run; catKept tells whether CAT0.GRA must still hold the other child's plane.
struct Case {
  const char* what;
  std::function<void(settings::Settings&)> chosen;
  std::function<void(Session&)> answer;  // after the click on SAVE
  std::vector<std::string> saved;        // the names that hold the drawn picture, in order
  bool catKept;
};

TEST(NamingProgram, SaveNamesAndKeepsAsTheSettingsSay) {
  const auto none = [](Session&) {};
  // N and the right button keep the old picture and take the next name, CATB; Y and the left
  // button save over CAT. One letter is typed small and the other large.
  const Case cases[] = {
      {"no setting: CAT is saved over", [](settings::Settings&) {}, none, {"CAT"}, false},
      {"save-over new",
       [](settings::Settings& c) { c.saveOver = settings::SaveOver::New; },
       none,
       {"CATB"},
       true},
      {"save-over ask, the right button",
       [](settings::Settings& c) { c.saveOver = settings::SaveOver::Ask; },
       [](Session& s) { s.RightClick(200, 100).Wait(kSaveMs); },
       {"CATB"},
       true},
      {"save-over ask, the left button",
       [](settings::Settings& c) { c.saveOver = settings::SaveOver::Ask; },
       [](Session& s) { s.Click(200, 100).Wait(kSaveMs); },
       {"CAT"},
       false},
      {"save-over ask, the key N",
       [](settings::Settings& c) { c.saveOver = settings::SaveOver::Ask; },
       [](Session& s) { s.Type("n").Wait(kSaveMs); },
       {"CATB"},
       true},
      {"save-over ask, the key Y",
       [](settings::Settings& c) { c.saveOver = settings::SaveOver::Ask; },
       [](Session& s) { s.Type("Y").Wait(kSaveMs); },
       {"CAT"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    OthersPicture(s.Folder(), "CAT");
    const std::string othersPlane = FileContents(s.File("CAT0.GRA"));
    s.Start();
    program_test::DrawBoxAndLeave(s);
    s.Click(kNameField).Wait(500).Type("CAT<Enter>").Wait(500);
    s.Click(kSave).Wait(kSaveMs);
    // The Session calls only add to a script, and nothing is played before Run, so the settings
    // can be filled in after the clicks they govern.
    c.answer(s);
    settings::Settings chosen;
    c.chosen(chosen);
    ASSERT_EQ(s.Run(chosen).end, replay::RunEnd::ScriptOver);
    EXPECT_EQ(shell::State().pictureName, c.saved.back());
    const std::string drawn = PictureFileZero();
    // If the two planes were equal, Holds would say yes for either picture and the checks below
    // would prove nothing.
    ASSERT_NE(drawn, othersPlane);
    for (const std::string& name : c.saved) EXPECT_TRUE(Holds(s, name, drawn)) << name;
    EXPECT_EQ(Holds(s, "CAT", othersPlane), c.catKept);
  }
}

// No name is typed, so SAVE picks one. REDCAT is taken, so the box goes to BLUEDOG, and the
// picture after NEW goes to PINKFOX.
TEST(NamingProgram, AutoNameGivesEachNewPictureAFreeName) {
  Session s;
  OthersPicture(s.Folder(), "REDCAT");
  const std::string others = FileContents(s.File("REDCAT0.GRA"));
  s.Start();
  program_test::DrawBoxAndLeave(s);
  s.Click(kSave).Wait(kSaveMs);
  // A white picture after NEW, saved under the next name.
  s.Click(kNew).Wait(kSaveMs).Click(kSave).Wait(kSaveMs);
  settings::Settings chosen;
  chosen.autoName = true;
  ASSERT_EQ(s.Run(chosen).end, replay::RunEnd::ScriptOver);
  EXPECT_EQ(shell::State().pictureName, "PINKFOX");
  const std::string white = PictureFileZero();
  EXPECT_TRUE(Holds(s, "PINKFOX", white));
  // By now page 5 is white, so the box can't be compared with the page. Its file is checked to
  // have the white plane's size but different bytes.
  const std::string box = FileContents(s.File("BLUEDOG0.GRA"));
  EXPECT_EQ(box.size(), white.size());
  EXPECT_NE(box, white);
  EXPECT_EQ(FileContents(s.File("REDCAT0.GRA")), others);
}

}  // namespace
