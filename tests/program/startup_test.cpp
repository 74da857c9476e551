#include "program/program.h"
#include "shell/intro_fixture.h"
#include "shell/shell_fixture.h"

using namespace display;

namespace {

// Dirt on every page, so the test sees what start-up itself clears and whitens.
void Scribble() {
  for (auto& page : State().pages)
    for (auto& plane : page.plane) plane.fill(0xA5);
}

}  // namespace

TEST_F(ShellTest, StartUpLeavesThePagesInTheirRoles) {
  Scribble();
  const IntroPictures intro;
  program::StartUp();
  EXPECT_EQ(State().activePage, 0);
  EXPECT_EQ(State().visualPage, 0);
  struct Expected {
    PageIndex page;
    ColourIndex everywhere;
  } expected[] = {{1, 0}, {3, 0}, {4, 15}, {5, 15}, {6, 15}};
  for (const auto& e : expected) {
    ChooseScreenPages(e.page, 0);
    EXPECT_TRUE(PixelsNot(e.everywhere).empty()) << "page " << e.page;
  }
}

TEST_F(ShellTest, StartUpShowsTheMainScreenWithTheFirstStatusMarks) {
  Reset();  // as the program starts: the mode not yet entered
  const IntroPictures intro;
  program::StartUp();
  const shell::ShellState& s = shell::State();
  EXPECT_EQ(s.currentColour, 0);
  EXPECT_EQ(s.penSize, 0);
  EXPECT_EQ(s.brushShape, 12);
  EXPECT_EQ(s.pictureName, "");
  EXPECT_EQ(s.glyphTable[1][2][0], 15);  // captured before the main screen was drawn

  // Page 7 is the main screen without marks: empty colour well, grey mark strips.
  EXPECT_TRUE(PixelsNotIn(7, 4, 181, 22, 195, 7).empty());
  EXPECT_TRUE(PixelsNotIn(7, 7, 130, 55, 135, 7).empty());
  EXPECT_TRUE(PixelsNotIn(7, 70, 130, 155, 135, 7).empty());
  EXPECT_TRUE(PixelsNotIn(7, 70, 157, 155, 162, 7).empty());
  EXPECT_EQ(PixelOn(7, 288, 150), 11);  // the "A" icon
  // Page 0 is page 7 with the well filled in colour 0, the pen-size mark over the thinnest
  // bar and the brush-shape mark over the single dot; the name row stays blank.
  PixelSet marked;
  for (int y = 181; y <= 195; ++y)
    for (const auto& p : Row(y, 4, 22)) marked.insert(p);
  for (const auto& p : MarkPixels(10, 135)) marked.insert(p);
  for (const auto& p : MarkPixels(148, 162)) marked.insert(p);
  EXPECT_EQ(PagesDiffer(0, 7), marked);
  for (const auto& [x, y] : marked) EXPECT_EQ(PixelOn(0, x, y), 0);
  EXPECT_TRUE(PixelsNotIn(0, 8, 24, 151, 31, 0).empty());
  // Page 2 is the message screen: the main screen with the panel over its middle.
  for (const auto& [x, y] : PagesDiffer(2, 7))
    ASSERT_TRUE(x >= 2 && x <= 317 && y >= 84 && y <= 115) << x << "," << y;
  ExpectTextOn(2, 12, 10, " ENTER YOUR MESSAGE ", 9);
}
