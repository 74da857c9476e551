// The whole program from the main screen on, as a child would use it: picks, a name typed,
// LOAD, SAVE under another name, NEW, QUIT.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "program/program_driver.h"
#include "shell/shell.h"

namespace {

using program_test::Session;
using replay::RunEnd;

std::vector<uint8_t> Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(MainScreenProgram, PickNameLoadSaveNewQuit) {
  using shell::Control;
  Session s;
  // A picture named CAT waiting in the folder, all colour 12.
  for (int k = 0; k < 4; ++k) {
    const std::vector<uint8_t> plane(8000, (12 >> k) & 1 ? 0xFF : 0x00);
    std::ofstream out(s.File("CAT" + std::to_string(k) + ".GRA"), std::ios::binary);
    const auto bytes = pictures::PlaneFileBytes(plane);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  using controls::ControlPoint;
  s.Start();
  s.Click(controls::SwatchPoint(9)).Wait(100);
  s.Click(ControlPoint(Control::NameField)).Wait(50).Type("cat<Enter>").Wait(100);
  s.Click(ControlPoint(Control::Load)).Wait(1500);
  // The same picture under another name: the field edits the name in place.
  s.Click(ControlPoint(Control::NameField)).Wait(50);
  s.Type("<Backspace><Backspace><Backspace>dog<Enter>").Wait(100);
  s.Click(ControlPoint(Control::Save)).Wait(1500);
  s.Click(ControlPoint(Control::New)).Wait(2000);
  s.Click(ControlPoint(Control::Quit)).Wait(5000);
  const replay::RunOutcome& outcome = s.Run();
  ASSERT_EQ(outcome.end, RunEnd::ProgramEnded) << outcome.message;
  EXPECT_EQ(outcome.status, 0);

  EXPECT_EQ(shell::State().currentColour, 9);
  for (int k = 0; k < 4; ++k) {
    const std::string dog = "DOG" + std::to_string(k) + ".GRA";
    EXPECT_EQ(Contents(s.File(dog)), Contents(s.File("CAT" + std::to_string(k) + ".GRA"))) << dog;
  }
  // NEW left a white picture and undo page and no name.
  EXPECT_EQ(shell::State().pictureName, "");
  EXPECT_EQ(program_test::PixelsNotColour(5, 15), 0);
  EXPECT_EQ(program_test::PixelsNotColour(6, 15), 0);
}
