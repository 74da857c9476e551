// The palette and the two pickers through the main loop: each sample sets its value, the marks
// follow, and pixels no sample has (marks, bevels, the grey) change nothing.
#include "program/program.h"
#include "running_shell_fixture.h"

namespace {

struct Spot {
  int x = -1, y = -1;
};

// A pixel of the given colour inside a box of page 7 (the screen without marks).
Spot FindOnToolbar(const shell::ButtonBox& box, int colour) {
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x)
      if (PixelOn(7, x, y) == colour) return {x, y};
  return {};
}

// What page 0 shows over page 7: the well in the current colour and the two marks.
PixelSet MarksFor(int penSize, int brushShape) {
  PixelSet set;
  for (int y = 181; y <= 195; ++y)
    for (const auto& p : Row(y, 4, 22)) set.insert(p);
  const auto pen = shell::kPenSizeMarks[penSize];
  const auto brush = shell::kBrushShapeMarks[brushShape - 1];
  for (const auto& p : MarkPixels(pen.x, pen.y)) set.insert(p);
  for (const auto& p : MarkPixels(brush.x, brush.y)) set.insert(p);
  return set;
}

}  // namespace

class PickerTest : public RunningShellTest {
 protected:
  void Click(int x, int y) {
    PointerAt(x, y);
    program::MainLoopPass();
    EXPECT_EQ(Visibility(), 0);
  }
};

TEST_F(PickerTest, PaletteSetsTheSwatchColour) {
  Click(315, 195);
  EXPECT_EQ(shell::State().currentColour, 15);
  EXPECT_TRUE(PixelsNotIn(0, 4, 181, 22, 195, 15).empty());
  Click(28, 181);
  EXPECT_EQ(shell::State().currentColour, 0);
  for (int colour = 0; colour < 16; ++colour) {
    const Spot spot = FindOnToolbar(shell::kPaletteSwatches, colour);
    ASSERT_GE(spot.x, 0) << "no swatch of colour " << colour;
    Click(spot.x, 195);
    EXPECT_EQ(shell::State().currentColour, colour);
    EXPECT_TRUE(PixelsNotIn(0, 4, 181, 22, 195, colour).empty()) << colour;
  }
}

TEST_F(PickerTest, PenSizeSamplesAndTheMarkMoving) {
  const struct {
    int pixel, size;
  } samples[] = {{14, 0}, {10, 1}, {11, 2}, {9, 3}, {13, 4}, {12, 5}};
  for (const auto& s : samples) {
    SCOPED_TRACE(s.size);
    const Spot spot = FindOnToolbar(shell::kPenSizePanel, s.pixel);
    ASSERT_GE(spot.x, 0);
    Click(spot.x, spot.y);
    EXPECT_EQ(shell::State().penSize, s.size);
    EXPECT_EQ(PagesDiffer(0, 7), MarksFor(s.size, 12));
  }
  // Size 5 now: its own mark, the panel's grey and its sunken edge leave it so.
  const auto mark = shell::kPenSizeMarks[5];
  ASSERT_EQ(PixelOn(0, mark.x, mark.y), 0);
  ASSERT_EQ(PixelOn(0, 3, 127), 8);
  for (const Spot spot : {Spot{mark.x, mark.y}, Spot{3, 127}, Spot{5, 170}}) {
    ASSERT_TRUE(shell::ControlAt(spot.x, spot.y) == shell::Control::PenSizePicker);
    Click(spot.x, spot.y);
    EXPECT_EQ(shell::State().penSize, 5) << spot.x << "," << spot.y;
  }
}

TEST_F(PickerTest, BrushShapeSamplesAndTheMarkMoving) {
  const struct {
    int pixel, shape;
  } samples[] = {{14, 1}, {10, 2}, {11, 3}, {9, 4},  {13, 5}, {12, 6},
                 {6, 7},  {2, 8},  {3, 9},  {1, 10}, {5, 11}, {4, 12}};
  for (const auto& s : samples) {
    SCOPED_TRACE(s.shape);
    const Spot spot = FindOnToolbar(shell::kBrushShapePanel, s.pixel);
    ASSERT_GE(spot.x, 0);
    Click(spot.x, spot.y);
    EXPECT_EQ(shell::State().brushShape, s.shape);
    EXPECT_EQ(PagesDiffer(0, 7), MarksFor(0, s.shape));
  }
}

TEST_F(PickerTest, TheGreyRoundTheDotPicksIt) {
  ASSERT_EQ(PixelOn(0, 148, 168), 4);
  struct Case {
    int x, y;
    bool picks;
  } cases[] = {
      {147, 167, true},  {149, 169, true},  {147, 169, true},  {149, 167, true},
      {148, 168, true},  {146, 168, false}, {150, 168, false}, {148, 166, false},
      {148, 170, false}, {100, 172, false},  // grey elsewhere in the panel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    ASSERT_TRUE((c.x == 148 && c.y == 168) || PixelOn(0, c.x, c.y) == 7);
    shell::State().brushShape = 1;
    Click(c.x, c.y);
    EXPECT_EQ(shell::State().brushShape, c.picks ? 12 : 1);
  }
  // A mark is black: no shape has that colour.
  const auto mark = shell::kBrushShapeMarks[0];
  ASSERT_EQ(PixelOn(0, mark.x, mark.y), 0);
  Click(mark.x, mark.y);
  EXPECT_EQ(shell::State().brushShape, 1);
}
