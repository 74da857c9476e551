// The whole main screen, pixel for pixel, against pictures of it kept in tests/shell/golden:
// the screen a child first sees after the intro, and the same screen once a colour, a pen
// size, a brush shape and a name are chosen. Any change shows here, an extra bevel or a dot,
// with how many pixels differ and the first of them; the screen as it is now is written into
// the folder the test runs in (build/test/tests under ctest) to be looked at.
//
// A change meant to show: look at the written screens, then make the pictures again with
//   QUORTEL_UPDATE_GOLDEN=1 build/test/tests/quortel_tests --gtest_filter='MainScreenGolden.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "controls.h"
#include "program/png_pixels.h"
#include "program/program_driver.h"
#include "shell/layout.h"

namespace {

namespace fs = std::filesystem;
using controls::ControlPoint;
using program_test::PngPixels;
using program_test::Session;
using shell::Control;

struct GoldenCase {
  const char* name;  // of the picture in tests/shell/golden, without .png
  void (*act)(Session&);
};

const GoldenCase kCases[] = {
    {"main_screen", [](Session&) {}},
    {"main_screen_chosen",
     [](Session& s) {
       s.Click(controls::SwatchPoint(12)).Wait(500);
       s.Click(controls::PenSizePoint(5)).Wait(500);
       s.Click(controls::BrushShapePoint(9)).Wait(500);
       s.Click(ControlPoint(Control::NameField)).Wait(500).Type("CAT<Enter>").Wait(500);
     }},
};

// "" when they are the same; else how many pixels differ and the first of them.
std::string Difference(const PngPixels& kept, const PngPixels& now) {
  if (kept.width == 0) return "there is no readable picture there";
  if (kept.width != now.width || kept.height != now.height)
    return "the kept picture is " + std::to_string(kept.width) + "x" + std::to_string(kept.height) +
           ", the screen " + std::to_string(now.width) + "x" + std::to_string(now.height);
  int count = 0;
  std::string first;
  for (int y = 0; y < now.height; ++y)
    for (int x = 0; x < now.width; ++x)
      if (kept.At(x, y) != now.At(x, y) && count++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): colour " +
                std::to_string(kept.At(x, y)) + " kept, " + std::to_string(now.At(x, y)) + " now";
  if (count == 0) return "";
  return count == 1 ? "1 pixel differs, at " + first
                    : std::to_string(count) + " pixels differ, the first at " + first;
}

TEST(MainScreenGolden, EveryPixelAsKept) {
  const bool update = std::getenv("QUORTEL_UPDATE_GOLDEN") != nullptr;
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.name) + ".png";
    const fs::path kept = fs::path(QUORTEL_SOURCE_DIR) / "tests/shell/golden" / file;
    Session s;
    s.Start();
    c.act(s);
    // The shot is the page shown, without the pointer's arrow.
    s.Wait(500).Shot(file);
    ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver) << s.Outcome().message;
    const PngPixels now = program_test::ReadPngPixels(s.File(file).string());
    ASSERT_EQ(now.width, 320);
    ASSERT_EQ(now.CountNot(-1), 320 * 200) << "a colour outside the palette";
    if (update) {
      fs::create_directories(kept.parent_path());
      fs::copy_file(s.File(file), kept, fs::copy_options::overwrite_existing);
      continue;
    }
    const std::string difference = Difference(program_test::ReadPngPixels(kept.string()), now);
    if (!difference.empty()) {
      const fs::path written = fs::absolute(std::string(c.name) + ".now.png");
      fs::copy_file(s.File(file), written, fs::copy_options::overwrite_existing);
      ADD_FAILURE() << "the main screen is not " << kept.string() << ": " << difference
                    << "; the screen now is in " << written.string();
    }
  }
  if (update) GTEST_SKIP() << "made the pictures in tests/shell/golden again";
}

}  // namespace
