#include "draw_script/draw_script.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "display_fixture.h"
#include "temp_folder.h"

using namespace display;

namespace {

std::optional<draw_script::ScriptError> RunScript(const std::string& script,
                                                  std::string* output = nullptr) {
  std::istringstream in(script);
  std::ostringstream out;
  auto error = draw_script::RunDrawScript(in, out);
  if (output) *output = out.str();
  return error;
}

}  // namespace

TEST_F(DisplayTest, DrawScriptCallsTheDisplay) {
  std::string output;
  const auto error = RunScript(
      "# a comment line\n"
      "ChooseScreenPages 0 0\n"
      "DrawLine 0 0 320 200 15 filled\n"
      "DrawLine 0 0 9 4 12 box FF00   # trailing comment\n"
      "DrawLine 20 20 24 21 - line\n"
      "SetPixel 30.5 40.5 4\n"
      "\n"
      "GetPixel 30 40\n"
      "GetPixel 0 4\n"
      "CopyPage 0 3\n",
      &output);
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  EXPECT_EQ(GetPixel(0, 4), 12);    // the dashed box's bottom row
  EXPECT_EQ(GetPixel(8, 4), 15);    // past the dashes
  EXPECT_EQ(GetPixel(22, 21), 15);  // "-" took the foreground colour
  EXPECT_EQ(GetPixel(30, 40), 4);   // reals rounded half to even: 30.5 -> 30, 40.5 -> 40
  EXPECT_EQ(output, "GetPixel 30 40 = 4\nGetPixel 0 4 = 12\n");
  EXPECT_TRUE(State().pages[3] == State().pages[0]);
}

TEST_F(DisplayTest, DrawScriptErrorsNameTheLine) {
  struct Case {
    const char* script;
    int line;
    const char* message;
  } cases[] = {
      {"ClearPage\nDrawCircle 1 2 3\n", 2, "unknown routine \"DrawCircle\""},
      {"CopyPage 0\n", 1, "too few arguments for CopyPage: missing destination page"},
      {"ClearPage 1\n", 1, "too many arguments for ClearPage"},
      {"\n\nSetPixel 1 x 3\n", 3, "bad number \"x\" for point"},
      {"SetPixel 1 40000\n", 1, "point outside -32768..32767"},
      {"DrawLine 0 0 5 5 1 round\n", 1, "unknown line kind \"round\" (line, box or filled)"},
      {"DrawLine 0 0 5 5 1 box XYZ\n", 1, "bad style \"XYZ\" (four hex digits, e.g. FF00)"},
      {"PrintText \"open\n", 1, "text without its closing quote"},
      {"PrintText HELLO\n", 1, "text must be in double quotes"},
      // An over-long space is no space.
      {"ClearPage\nPrintText \"A\xC0\xA0\"\n", 2, "text is not valid UTF-8"},
      // Failures of the display calls themselves carry their own messages.
      {"CopyPage 0 8\n", 1, "Illegal function call"},
      {"SetPixel 1e9.0 0\n", 1, "bad number \"1e9.0\" for point"},
      {"SetPixel 99999.0 0\n", 1, "Overflow"},
  };
  for (const auto& c : cases) {
    const auto error = RunScript(c.script);
    ASSERT_TRUE(error) << c.script;
    EXPECT_EQ(error->line, c.line) << c.script;
    EXPECT_EQ(error->message, c.message) << c.script;
  }
}

// The example scene keeps working as the display calls grow.
TEST_F(DisplayTest, ExampleSceneRuns) {
  std::ifstream scene(std::string(QUORTEL_SOURCE_DIR) + "/cli/examples/every_operation.txt");
  ASSERT_TRUE(scene);
  std::ostringstream out;
  const auto error = draw_script::RunDrawScript(scene, out);
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  EXPECT_EQ(out.str(), "GetPixel 270 35 = 14\n");  // the sun's middle
  EXPECT_EQ(GetPixel(100, 85), 4);                 // the roof, filled
  EXPECT_EQ(GetPixel(30, 129), 10);                // a planted copy of the tree's crown
}

// Nothing is rolled back: the pixel set before the bad line stays 4, while the line after it never
// runs and its pixel keeps the page's 0.
TEST_F(DisplayTest, DrawScriptStopsAtTheFirstError) {
  const auto error = RunScript("SetPixel 1 1 4\nSetPixel 2 2 nine\nSetPixel 3 3 4\n");
  ASSERT_TRUE(error);
  EXPECT_EQ(GetPixel(1, 1), 4);
  EXPECT_EQ(GetPixel(3, 3), 0);
}

TEST(QuortelDraw, WritesPngAndPlaneFiles) {
  namespace fs = std::filesystem;
  const ScopedTempFolder folder("quortel-draw");
  const fs::path& dir = folder.Path();
  {
    std::ofstream script(dir / "scene.txt");
    script << "DrawLine 0 0 320 200 13 filled\nSetPixel 0 0 1\n";
  }
  const std::string command = std::string(QUORTEL_DRAW_BINARY) + " --png " +
                              (dir / "scene.png").string() + " --planes " +
                              (dir / "SCENE.ART").string() + " " + (dir / "scene.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::ifstream png(dir / "scene.png", std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1A\n");

  // 13 is 1101: planes 0, 2 and 3 all ones but the first pixel's bit, which colour 1 keeps
  // only in plane 0.
  for (int k = 0; k < 4; ++k) {
    const fs::path file = dir / ("SCENE" + std::to_string(k) + ".ART");
    ASSERT_EQ(fs::file_size(file), 8007u) << file;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.substr(0, 7), std::string("\xFD\x00\xA0\x00\x00\x40\x1F", 7));
    const uint8_t expectedFirst = k == 0 ? 0xFF : k == 1 ? 0x00 : 0x7F;
    const uint8_t expectedRest = k == 1 ? 0x00 : 0xFF;
    EXPECT_EQ(static_cast<uint8_t>(bytes[7]), expectedFirst) << "plane " << k;
    EXPECT_EQ(static_cast<uint8_t>(bytes[8006]), expectedRest) << "plane " << k;
  }

  // A bad script: message with the line number, status 1.
  {
    std::ofstream script(dir / "bad.txt");
    script << "ClearPage\nFrobnicate\n";
  }
  const std::string bad = std::string(QUORTEL_DRAW_BINARY) + " " + (dir / "bad.txt").string() +
                          " 2>" + (dir / "err.txt").string();
  EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 1);
  std::ifstream err(dir / "err.txt");
  std::string message((std::istreambuf_iterator<char>(err)), {});
  EXPECT_NE(message.find(":2: unknown routine \"Frobnicate\""), std::string::npos) << message;
}
