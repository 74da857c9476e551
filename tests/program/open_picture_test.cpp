// A picture file handed over on start: after start-up the program goes to its folder and
// shows it as LOAD of its name does, without LOAD's button; anything it cannot read gets
// LOAD's two beeps and the main screen.
#include <filesystem>
#include <functional>
#include <string>

#include "pictures/pictures.h"
#include "program/program.h"
#include "shell/running_shell_fixture.h"

namespace {

namespace fs = std::filesystem;

class OpenPictureTest : public RunningShellTest {
 protected:
  void SetUp() override {
    RunningShellTest::SetUp();
    start = fs::current_path();
    fs::create_directories("kid/art");
    for (int k = 0; k < 4; ++k) planes[k] = RandomBytes(8000, 40 + k);
    // The screen with CAT in the name field, and the start's again.
    shell::State().pictureName = "CAT";
    shell::RefreshStatusPanel();
    catScreen = display::State().pages[0];
    shell::State().pictureName.clear();
    shell::RefreshStatusPanel();
    // Something on the picture and undo pages to see whether they change.
    for (display::PageIndex page : {5, 6})
      for (int k = 0; k < 4; ++k) {
        const Bytes bytes = RandomBytes(8000, page * 4 + k);
        display::WritePagePlane(page, k, std::span<const uint8_t, 8000>(bytes.data(), 8000));
      }
    host->ClearSoundLog();
  }
  void WriteCat(const fs::path& folder) {
    for (int k = 0; k < 4; ++k)
      WriteFile((folder / pictures::PlaneFileName("CAT", k, ".GRA")).string(),
                PlaneFile(8000, planes[k]));
  }

  fs::path start;
  Bytes planes[4];
  display::Page catScreen{};
};

TEST_F(OpenPictureTest, ShowsThePictureFromItsFolder) {
  struct Case {
    const char* what;
    std::function<std::string(const fs::path& start)> path;
    const char* folder;  // under the start folder
  };
  const Case cases[] = {
      {"a plane 0 here", [](const fs::path&) { return "CAT0.GRA"; }, "."},
      {"plane 2 in a folder below", [](const fs::path&) { return "kid/art/CAT2.GRA"; }, "kid/art"},
      {"an absolute path", [](const fs::path& s) { return (s / "kid/CAT3.GRA").string(); }, "kid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::current_path(start);
    WriteCat(start / c.folder);
    host->ClearSoundLog();
    program::OpenPictureFile(c.path(start));
    EXPECT_EQ(fs::current_path(), fs::canonical(start / c.folder));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(PlaneOf(5, k), planes[k]) << "plane " << k;
    EXPECT_TRUE(PageData(6) == PageData(4));  // as after LOAD, an undo blanks the picture
    EXPECT_EQ(shell::State().pictureName, "CAT");
    ExpectBackOnTheMainScreen(catScreen);
    RunOutSound();
    EXPECT_TRUE(Sounds().empty());  // no button was pressed
    shell::State().pictureName.clear();
  }
}

TEST_F(OpenPictureTest, WhatCannotBeReadGetsTheAnswerOfAFailedLoad) {
  struct Case {
    const char* what;
    const char* path;
    const char* folder;  // where the program works afterwards, under the start folder
    const char* name;    // in the name field afterwards
  };
  WriteCat(start);
  WriteCat(start / "kid");
  fs::remove(start / "kid/CAT3.GRA");
  WriteFile("kid/art/CAT0.GRA", PlaneFile(8000, planes[0], 0xFE));
  const Case cases[] = {
      // The name is never taken into the start folder, where another CAT lies.
      {"a folder that is not there", "gone/CAT0.GRA", ".", ""},
      {"a file that names no picture", "kid/notes.txt", ".", ""},
      {"lower-case letters", "cat0.gra", ".", ""},
      {"an incomplete set", "kid/CAT0.GRA", "kid", "CAT"},
      {"a damaged plane file", "kid/art/CAT1.GRA", "kid/art", "CAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::current_path(start);
    const display::Page picture = PageData(5);
    const display::Page undo = PageData(6);
    host->ClearSoundLog();
    program::OpenPictureFile(c.path);
    EXPECT_EQ(fs::current_path(), fs::canonical(start / c.folder));
    EXPECT_TRUE(PageData(5) == picture);
    EXPECT_TRUE(PageData(6) == undo);
    EXPECT_EQ(shell::State().pictureName, c.name);
    ExpectBackOnTheMainScreen(*c.name ? catScreen : mainScreen);
    RunOutSound();
    EXPECT_EQ(Sounds(), kErrorTones);
    shell::State().pictureName.clear();
  }
}

}  // namespace
