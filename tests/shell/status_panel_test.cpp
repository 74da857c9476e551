#include <string>

#include "shell_fixture.h"

using namespace display;

namespace {

constexpr int kDesk = 7;

class StatusPanelTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    BuildMainScreen();
  }
  static void Refresh(int colour, int penSize, int brushShape, std::string name = "") {
    shell::ShellState& s = shell::State();
    s.currentColour = static_cast<int16_t>(colour);
    s.penSize = static_cast<int16_t>(penSize);
    s.brushShape = static_cast<int16_t>(brushShape);
    s.pictureName = std::move(name);
    shell::RefreshStatusPanel();
  }
};

// Pixels of a box on page 0 that are not desk grey.
PixelSet MarkedIn(const shell::ButtonBox& b) {
  return PixelsNotIn(0, b.x0, b.y0, b.x1, b.y1, kDesk);
}

PixelSet BrushMarks() {
  PixelSet set;
  for (const auto& strip : shell::kBrushShapeMarkStrips)
    for (const auto& p : MarkedIn(strip)) set.insert(p);
  return set;
}

// The 18 cells of the name row with `text` from its second cell.
std::string NameRow(const std::string& text) {
  return " " + text + std::string(17 - text.size(), ' ');
}

}  // namespace

TEST_F(StatusPanelTest, FirstRefreshMarksTheThinnestBarAndTheSingleDot) {
  EXPECT_EQ(shell::State().brushShape, 12);
  EXPECT_EQ(MarkedIn(shell::kPenSizeMarkStrip), MarkPixels(10, 135));
  EXPECT_EQ(BrushMarks(), MarkPixels(148, 162));
  for (const auto& [x, y] : MarkPixels(10, 135)) EXPECT_EQ(PixelOn(0, x, y), 0);
  EXPECT_TRUE(PixelsNotIn(0, 4, 181, 22, 195, 0).empty());  // colour well filled with 0
  EXPECT_EQ(State().activePage, 0);
  EXPECT_EQ(State().visualPage, 0);
  EXPECT_EQ(State().textColour, 9);
}

TEST_F(StatusPanelTest, PenSizeMarkMovesAndLeavesNothingBehind) {
  const int tips[] = {10, 16, 24, 32, 42, 52};
  // Up and down again, so each mark is drawn over a strip that held another one.
  for (const int size : {5, 3, 1, 0, 2, 4, 5, 0}) {
    Refresh(0, size, 12);
    EXPECT_EQ(MarkedIn(shell::kPenSizeMarkStrip), MarkPixels(tips[size], 135)) << size;
    EXPECT_EQ(BrushMarks(), MarkPixels(148, 162)) << size;
  }
}

TEST_F(StatusPanelTest, BrushShapeMarkMovesBetweenTheRows) {
  struct Tip {
    int x, y;
  } tips[] = {{78, 135}, {93, 135}, {104, 135}, {120, 135}, {136, 135}, {148, 135},
              {78, 162}, {93, 162}, {106, 162}, {120, 162}, {133, 162}, {148, 162}};
  for (const int shape : {1, 7, 2, 8, 3, 9, 4, 10, 5, 11, 6, 12, 1}) {
    Refresh(0, 0, shape);
    EXPECT_EQ(BrushMarks(), MarkPixels(tips[shape - 1].x, tips[shape - 1].y)) << shape;
    EXPECT_EQ(shell::State().brushShape, shape);
  }
}

TEST_F(StatusPanelTest, SettingsOutsideTheTablesDrawNoMark) {
  Refresh(0, 6, 13);
  EXPECT_TRUE(MarkedIn(shell::kPenSizeMarkStrip).empty());
  EXPECT_TRUE(BrushMarks().empty());
  EXPECT_EQ(shell::State().brushShape, 13);
  Refresh(0, -1, -1);
  EXPECT_TRUE(MarkedIn(shell::kPenSizeMarkStrip).empty());
  EXPECT_TRUE(BrushMarks().empty());
  // Shape 0 is the start-up value, and only it becomes 12.
  Refresh(0, 0, 0);
  EXPECT_EQ(shell::State().brushShape, 12);
  EXPECT_EQ(BrushMarks(), MarkPixels(148, 162));
}

TEST_F(StatusPanelTest, ColourWellShowsTheCurrentColour) {
  for (const int colour : {12, 7, 15, 0}) {
    Refresh(colour, 0, 12);
    EXPECT_TRUE(PixelsNotIn(0, 4, 181, 22, 195, colour).empty()) << colour;
    // Its sunken frame stays.
    EXPECT_EQ(PixelOn(0, 3, 180), 8);
    EXPECT_EQ(PixelOn(0, 23, 196), 15);
  }
}

TEST_F(StatusPanelTest, PictureNameInTheNameRow) {
  EXPECT_TRUE(PixelsNotIn(0, 8, 24, 151, 31, 0).empty());  // empty name: no ".GRA"
  Refresh(0, 0, 12, "CAT");
  ExpectTextOn(0, 4, 2, " CAT.GRA", 9);
  EXPECT_TRUE(PixelsNotIn(0, 72, 24, 151, 31, 0).empty());
  // A longer name, then a shorter one: the 18 spaces clear what was there.
  Refresh(0, 0, 12, "ABCDEFG");
  ExpectTextOn(0, 4, 2, NameRow("ABCDEFG.GRA"), 9);
  EXPECT_EQ(PixelOn(0, 7, 23), 8);  // inside the name frame
  Refresh(0, 0, 12, "Q");
  ExpectTextOn(0, 4, 2, NameRow("Q.GRA"), 9);
  Refresh(0, 0, 12, "");
  EXPECT_TRUE(PixelsNotIn(0, 8, 24, 151, 31, 0).empty());
}

TEST_F(StatusPanelTest, LabelIsPrintedAgain) {
  SetTextColour(9);
  SetTextCursor(2, 2);
  PrintText(" ENTER FILE NAME: ");
  shell::RefreshStatusPanel();
  ExpectTextOn(0, 2, 2, " CURRENT PICTURE: ", 9);
}

TEST_F(StatusPanelTest, DrawsOnPageZeroWhateverPageIsActive) {
  const Page toolbar = State().pages[7];
  const Page message = State().pages[2];
  for (const PageIndex active : {2, 5, 7}) {
    ChooseScreenPages(active, 0);
    shell::State().currentColour = 4;
    shell::RefreshStatusPanel();
    EXPECT_EQ(State().activePage, 0);
    EXPECT_EQ(PixelOn(0, 10, 190), 4);
  }
  EXPECT_TRUE(State().pages[7] == toolbar);
  EXPECT_TRUE(State().pages[2] == message);
}

TEST_F(StatusPanelTest, OnTheMessageScreenToo) {
  // The text tool refreshes over a copy of the message page: the same places are drawn.
  CopyPage(2, 0);
  Refresh(9, 3, 5, "DOG");
  EXPECT_EQ(MarkedIn(shell::kPenSizeMarkStrip), MarkPixels(32, 135));
  EXPECT_EQ(BrushMarks(), MarkPixels(136, 135));
  ExpectTextOn(0, 4, 3, "DOG.GRA", 9);
  for (const auto& [x, y] : PagesDiffer(0, 2)) {
    const bool inWell = x >= 4 && x <= 22 && y >= 181 && y <= 195;
    const bool inStrips = y >= 130 && y <= 162 && x >= 7 && x <= 155;
    const bool inName = y >= 24 && y <= 31;
    ASSERT_TRUE(inWell || inStrips || inName) << x << "," << y;
  }
}

TEST_F(StatusPanelTest, LeavesThePointerAsItWas) {
  // Hidden, as at start-up: one hide and one show keep it hidden.
  shell::RefreshStatusPanel();
  EXPECT_FALSE(host->ArrowVisible());
  // Shown, as in the main loop: it is shown again afterwards.
  input::ShowPointer();
  ASSERT_TRUE(host->ArrowVisible());
  shell::RefreshStatusPanel();
  EXPECT_TRUE(host->ArrowVisible());
}
