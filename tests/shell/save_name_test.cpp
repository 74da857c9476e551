// SAVE's names of its own: a free one picked when none is typed, and what becomes of a name
// that holds a picture this run did not make: saved over, kept beside a fresh name, or asked.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "running_shell_fixture.h"

namespace {

using shell::SaveOver;

constexpr uint8_t kOthersFill = 0x55;
constexpr int kPictureColour = 4;  // the picture on page 5: plane 2 all set, the rest clear
constexpr std::string_view kQuestion = " SAVE OVER? YES NO";

std::string PlaneName(const std::string& name, int k) { return name + std::to_string(k) + ".GRA"; }

}  // namespace

class SaveNameTest : public RunningShellTest {
 protected:
  void SetUp() override {
    RunningShellTest::SetUp();
    PaintPage(5, kPictureColour);
  }

  // Another child's picture under the name: every plane file of one byte.
  static void OthersPicture(const std::string& name, int planes = 4) {
    for (int k = 0; k < planes; ++k)
      WriteFile(PlaneName(name, k), PlaneFile(8000, Bytes(8000, kOthersFill)));
  }
  static bool HoldsOthers(const std::string& name) {
    for (int k = 0; k < 4; ++k)
      if (ReadFile(PlaneName(name, k)) != PlaneFile(8000, Bytes(8000, kOthersFill))) return false;
    return true;
  }
  static bool HoldsThePicture(const std::string& name) {
    for (int k = 0; k < 4; ++k)
      if (ReadFile(PlaneName(name, k)) != PlaneFile(8000, PlaneOf(5, k))) return false;
    return true;
  }

  // A SAVE that never waits for a key or a click must not sit in a loop: past this many
  // passes the test fails instead of hanging.
  void FailAfterPasses(int64_t passes) {
    scripted->firstPass = scripted->PassSlots();
    scripted->onPass = [passes](int64_t pass) {
      if (pass > passes) throw StopRun{};
    };
  }
};

TEST_F(SaveNameTest, AutoNameTwiceGivesTwoFreeNamesWithoutAsking) {
  struct Case {
    const char* what;
    std::vector<std::string> there;  // pictures in the folder before
    int planesThere;
    std::string first, second;
  };
  const Case cases[] = {
      {"an empty folder", {}, 4, "REDCAT", "BLUEDOG"},
      {"the first name taken", {"REDCAT"}, 4, "BLUEDOG", "PINKFOX"},
      {"one plane file is enough to take a name", {"REDCAT", "BLUEDOG"}, 1, "PINKFOX", "GOLDOWL"},
  };
  shell::State().autoName = true;
  for (const Case& c : cases) {
    const ScopedTempFolder folder{"quortel-names", ScopedTempFolder::Current::Enter};
    for (const std::string& name : c.there) OthersPicture(name, c.planesThere);
    std::vector<std::string> names;
    FailAfterPasses(100);
    for (int save = 0; save < 2; ++save) {
      shell::State().pictureName.clear();  // as NEW leaves it
      ASSERT_NO_THROW(shell::SaveCommand()) << c.what << ": SAVE waited for a name";
      names.push_back(shell::State().pictureName);
      ExpectTextOn(0, 4, 3, names.back() + ".GRA", 9);
    }
    EXPECT_EQ(names, (std::vector<std::string>{c.first, c.second})) << c.what;
    for (const std::string& name : names) EXPECT_TRUE(HoldsThePicture(name)) << c.what << name;
    for (const std::string& name : c.there)
      EXPECT_EQ(ReadFile(PlaneName(name, 0)), PlaneFile(8000, Bytes(8000, kOthersFill))) << name;
  }
}

TEST_F(SaveNameTest, AutoNameWithEveryNameTakenFailsAndWritesNothing) {
  shell::State().autoName = true;
  for (std::string name = shell::FreeAutoName(); !name.empty(); name = shell::FreeAutoName()) {
    OthersPicture(name, 1);
    ASSERT_LE(name.size(), 7u);
    ASSERT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << name;
  }
  const std::set<std::string> before = Entries();
  // Every colour with every animal.
  EXPECT_EQ(before.size(), 17u * 19u);
  FailAfterPasses(100);
  ASSERT_NO_THROW(shell::SaveCommand());
  EXPECT_TRUE(shell::State().pictureName.empty());
  EXPECT_EQ(Entries(), before);
  RunOutSound();
  EXPECT_EQ(Sounds(), Concat({kPressSounds, kErrorTones}));
  EXPECT_EQ(Visibility(), 0);
}

namespace {

// How the child answers the question, pass by pass from its first: the click on SAVE is still
// held for 20 passes, both buttons are up for 20, then the answer is given.
enum class Answer { None, Left, Right, KeyY, KeyN, BothThenRight };

struct OverCase {
  const char* what;
  SaveOver rule;
  Answer answer;
  std::vector<std::string> alsoThere;  // other pictures besides the one named CAT
  std::string savedAs;
  bool asked;
};

}  // namespace

TEST_F(SaveNameTest, ANameHoldingAnothersPictureIsSavedOverKeptOrAsked) {
  const OverCase cases[] = {
      {"yes saves over", SaveOver::Yes, Answer::None, {}, "CAT", false},
      {"new keeps it", SaveOver::New, Answer::None, {}, "CATB", false},
      {"new takes the next free letter", SaveOver::New, Answer::None, {"CATB"}, "CATC", false},
      {"ask, left button: save over", SaveOver::Ask, Answer::Left, {}, "CAT", true},
      {"ask, right button: keep both", SaveOver::Ask, Answer::Right, {}, "CATB", true},
      {"ask, key y: save over", SaveOver::Ask, Answer::KeyY, {}, "CAT", true},
      {"ask, key N: keep both", SaveOver::Ask, Answer::KeyN, {"CATB"}, "CATC", true},
      {"ask, both buttons answer nothing", SaveOver::Ask, Answer::BothThenRight, {}, "CATB", true},
  };
  for (const OverCase& c : cases) {
    const ScopedTempFolder folder{"quortel-names", ScopedTempFolder::Current::Enter};
    OthersPicture("CAT");
    for (const std::string& name : c.alsoThere) OthersPicture(name);
    shell::State().saveOver = c.rule;
    shell::State().ownPictures.clear();
    NameThePicture("CAT");
    PointerAt(controls::ControlPoint(shell::Control::Save));
    display::Page duringQuestion{};
    int64_t lastPass = 0;
    scripted->onPass = [&](int64_t pass) {
      lastPass = pass;
      if (pass > 400) throw StopRun{};
      const auto buttons = [&](bool left, bool right) { PointerAt(100, 100, left, right); };
      if (pass == 21) buttons(false, false);
      if (pass == 30) duringQuestion = PageData(0);
      switch (c.answer) {
        case Answer::Left:
        case Answer::Right:
          if (pass == 41) buttons(c.answer == Answer::Left, c.answer == Answer::Right);
          if (pass == 61) buttons(false, false);
          break;
        case Answer::KeyY:
        case Answer::KeyN:
          if (pass == 41)
            host->PushKey(machine::CharacterKey(c.answer == Answer::KeyY ? 'y' : 'N'));
          break;
        case Answer::BothThenRight:
          if (pass == 41) buttons(true, true);
          if (pass == 61) buttons(false, false);
          if (pass == 71) buttons(false, true);
          if (pass == 91) buttons(false, false);
          break;
        case Answer::None:
          break;
      }
    };
    // Pass 1 is the first read of the pointer or the keys after the click on SAVE.
    scripted->firstPass = scripted->PassSlots();
    ASSERT_NO_THROW(shell::SaveCommand()) << c.what << ": never answered";
    scripted->onPass = nullptr;
    EXPECT_EQ(shell::State().pictureName, c.savedAs) << c.what;
    EXPECT_TRUE(HoldsThePicture(c.savedAs)) << c.what;
    EXPECT_EQ(HoldsOthers("CAT"), c.savedAs != "CAT") << c.what;
    for (const std::string& name : c.alsoThere) EXPECT_TRUE(HoldsOthers(name)) << c.what;
    // The main screen again, the name in the field.
    ExpectTextOn(0, 2, 2, shell::kNameLabel, 9);
    ExpectTextOn(0, 4, 3, c.savedAs + ".GRA", 9);
    EXPECT_EQ(Visibility(), 0) << c.what;
    if (c.asked) {
      display::State().pages[3] = duringQuestion;
      ExpectTextOn(3, 2, 2, kQuestion, 9);
      ExpectTextOn(3, 4, 3, "CAT.GRA", 9);
      // A button's answer is let go before the main screen takes clicks again.
      if (c.answer != Answer::KeyY && c.answer != Answer::KeyN) {
        EXPECT_GE(lastPass, 61) << c.what;
      }
    } else {
      EXPECT_LT(lastPass, 20) << c.what << ": asked";
    }
  }
}

TEST_F(SaveNameTest, APictureThisRunLoadedOrSavedIsSavedOverWithoutAsking) {
  for (const SaveOver rule : {SaveOver::New, SaveOver::Ask}) {
    const ScopedTempFolder folder{"quortel-names", ScopedTempFolder::Current::Enter};
    shell::State().saveOver = rule;
    shell::State().ownPictures.clear();
    OthersPicture("CAT");
    FailAfterPasses(10);
    // Loaded this run: it is this child's to change.
    display::ChooseScreenPages(0, 0);
    input::HidePointer();
    shell::LoadPicture("CAT");
    PaintPage(5, kPictureColour);
    ASSERT_NO_THROW(shell::SaveCommand());
    EXPECT_EQ(shell::State().pictureName, "CAT");
    EXPECT_TRUE(HoldsThePicture("CAT"));
    EXPECT_EQ(Visibility(), 0);
    // Saved this run: a second SAVE goes over the first, not beside it.
    if (rule == SaveOver::New) {
      OthersPicture("DOG");
      NameThePicture("DOG");
      ASSERT_NO_THROW(shell::SaveCommand());
      EXPECT_EQ(shell::State().pictureName, "DOGB");
      PaintPage(5, 2);
      ASSERT_NO_THROW(shell::SaveCommand());
      EXPECT_EQ(shell::State().pictureName, "DOGB");
      EXPECT_TRUE(HoldsThePicture("DOGB"));
      EXPECT_TRUE(HoldsOthers("DOG"));
      EXPECT_FALSE(std::filesystem::exists("DOGC0.GRA"));
    }
  }
}

TEST(FreshName, IsTheNameWithALetterOrAColourAndAnAnimal) {
  const ScopedTempFolder folder{"quortel-names", ScopedTempFolder::Current::Enter};
  const auto take = [](const std::string& name) { std::ofstream(PlaneName(name, 3)) << "x"; };
  EXPECT_EQ(shell::FreshNameBeside("CAT"), "CATB");
  // Seven letters leave room for one more by losing the last.
  EXPECT_EQ(shell::FreshNameBeside("ROCKETS"), "ROCKETB");
  for (char letter = 'B'; letter <= 'Y'; ++letter) take("CAT" + std::string(1, letter));
  EXPECT_EQ(shell::FreshNameBeside("CAT"), "CATZ");
  take("CATZ");
  EXPECT_EQ(shell::FreshNameBeside("CAT"), "REDCAT");
}
