#include <set>

#include "shell_fixture.h"

using namespace display;
using shell::ButtonBox;
using shell::Control;

namespace {

constexpr PageIndex kToolbar = 7;
constexpr PageIndex kMessage = 2;
constexpr int kDesk = 7;

class MainScreenTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    shell::CaptureGlyphs();
    shell::DrawMainScreen();
  }
};

// Top and left edges light, bottom and right shade, the other two corners still desk grey.
void ExpectBevel(PageIndex page, const ButtonBox& b, int light, int shade) {
  for (int x = b.x0; x < b.x1; ++x) ASSERT_EQ(PixelOn(page, x, b.y0), light) << x;
  for (int y = b.y0; y < b.y1; ++y) ASSERT_EQ(PixelOn(page, b.x0, y), light) << y;
  for (int x = b.x0 + 1; x <= b.x1; ++x) ASSERT_EQ(PixelOn(page, x, b.y1), shade) << x;
  for (int y = b.y0 + 1; y <= b.y1; ++y) ASSERT_EQ(PixelOn(page, b.x1, y), shade) << y;
  EXPECT_EQ(PixelOn(page, b.x1, b.y0), kDesk);
  EXPECT_EQ(PixelOn(page, b.x0, b.y1), kDesk);
}

ButtonBox Inside(const ButtonBox& b) {
  return {static_cast<int16_t>(b.x0 + 1), static_cast<int16_t>(b.y0 + 1),
          static_cast<int16_t>(b.x1 - 1), static_cast<int16_t>(b.y1 - 1)};
}

// The pixels inside a button (its bevel excluded) that are not desk grey, and their colours.
PixelSet DrawnInside(Control button) {
  const ButtonBox in = Inside(shell::BoxOf(button));
  return PixelsNotIn(kToolbar, in.x0, in.y0, in.x1, in.y1, kDesk);
}
std::set<int> ColoursOf(const PixelSet& pixels) {
  std::set<int> colours;
  for (const auto& [x, y] : pixels) colours.insert(PixelOn(kToolbar, x, y));
  return colours;
}
PixelSet Box(int x0, int y0, int x1, int y1) {
  PixelSet set;
  for (int y = y0; y <= y1; ++y)
    for (const auto& p : Row(y, x0, x1)) set.insert(p);
  return set;
}

}  // namespace

TEST_F(MainScreenTest, PagesAfterwards) {
  EXPECT_EQ(State().activePage, kMessage);
  EXPECT_EQ(State().visualPage, 0);
  EXPECT_EQ(State().textColour, 9);
  EXPECT_TRUE(PagesDiffer(0, kToolbar).empty());
  // The message page is the main screen but for the panel over its middle.
  for (const auto& [x, y] : PagesDiffer(kMessage, kToolbar))
    ASSERT_TRUE(x >= 2 && x <= 317 && y >= 84 && y <= 115) << x << "," << y;
  EXPECT_FALSE(PagesDiffer(kMessage, kToolbar).empty());
  for (const PageIndex untouched : {1, 3, 4, 5, 6}) {
    ChooseScreenPages(untouched, 0);
    EXPECT_TRUE(PixelsNot(0).empty()) << untouched;
  }
}

TEST_F(MainScreenTest, EveryBevel) {
  struct Case {
    ButtonBox box;
    bool raised;
  } cases[] = {
      {{0, 0, 319, 199}, true},  // outer frame
      {shell::kPaletteFrame, true},    {shell::kColourWellFrame, false},
      {{3, 4, 157, 123}, false},    // name field and commands
      {{163, 4, 316, 176}, false},  // tool buttons
      {shell::kPenSizePanel, false},   {shell::kBrushShapePanel, false},
      {shell::kNameLabelFrame, false}, {shell::kNameFrame, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.box.x0 << "," << c.box.y0);
    ExpectBevel(kToolbar, c.box, c.raised ? 15 : 8, c.raised ? 8 : 15);
  }
  for (const ButtonBox& button : shell::kButtonBoxes) {
    SCOPED_TRACE(testing::Message() << "button " << button.x0 << "," << button.y0);
    ExpectBevel(kToolbar, button, 15, 8);
  }
}

TEST_F(MainScreenTest, PaletteSwatchesUnderTheFrame) {
  // The frame's white top edge runs over the swatches' first row, from left of swatch 0.
  EXPECT_TRUE(PixelsNotIn(kToolbar, 27, 180, 315, 180, 15).empty());
  EXPECT_TRUE(PixelsNotIn(kToolbar, 27, 181, 27, 195, 15).empty());
  // Every pixel the palette region holds is a swatch, colour i for x 28 + 18i to 45 + 18i.
  const ButtonBox r = shell::kPaletteSwatches;
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) ASSERT_EQ(PixelOn(kToolbar, x, y), (x - 28) / 18) << x;
  EXPECT_EQ(PixelOn(kToolbar, 28, 190), 0);
  EXPECT_EQ(PixelOn(kToolbar, 315, 190), 15);
  // The colour well is empty on the toolbar page.
  EXPECT_TRUE(PixelsNotIn(kToolbar, 4, 181, 22, 195, kDesk).empty());
}

TEST_F(MainScreenTest, NameFieldAndCommandLabels) {
  ExpectTextOn(kToolbar, 2, 2, " CURRENT PICTURE: ", 9);
  // The empty name row: a black bar inside its frame.
  EXPECT_TRUE(PixelsNotIn(kToolbar, 8, 24, 151, 31, 0).empty());
  struct Case {
    int row;
    const char* text;
  } labels[] = {{7, "  S A V E  "},
                {9, "  L O A D  "},
                {11, "  N  E  W  "},
                {13, " C L E A R "},
                {15, "  Q U I T  "}};
  for (const auto& label : labels) ExpectTextOn(kToolbar, label.row, 5, label.text, 9);
}

TEST_F(MainScreenTest, PlainIcons) {
  // line: a light green diagonal from corner to corner
  EXPECT_EQ(ColoursOf(DrawnInside(Control::Line)), std::set<int>{10});
  EXPECT_EQ(PixelOn(kToolbar, 173, 14), 10);
  EXPECT_EQ(PixelOn(kToolbar, 205, 41), 10);
  // rectangle: a magenta outline; filled rectangle: a light red block
  PixelSet outline = Box(173, 57, 205, 80);
  for (const auto& p : Box(174, 58, 204, 79)) outline.erase(p);
  EXPECT_EQ(DrawnInside(Control::Rectangle), outline);
  EXPECT_EQ(ColoursOf(outline), std::set<int>{13});
  EXPECT_EQ(DrawnInside(Control::FilledRectangle), Box(223, 57, 255, 80));
  EXPECT_EQ(ColoursOf(Box(223, 57, 255, 80)), std::set<int>{12});
  // spray: fourteen dark blue dots and nothing else
  const PixelSet dots = {{185, 153}, {186, 155}, {187, 150}, {188, 157}, {189, 154},
                         {190, 156}, {191, 149}, {192, 157}, {193, 151}, {194, 154},
                         {191, 153}, {192, 155}, {190, 151}, {187, 152}};
  EXPECT_EQ(DrawnInside(Control::Spray), dots);
  EXPECT_EQ(ColoursOf(dots), std::set<int>{1});
}

TEST_F(MainScreenTest, RoundIcons) {
  struct Case {
    int x, y, colour;
  } cases[] = {
      // brush: the left circle keeps its upper half, the right one its lower half
      {230, 18, 9},
      {230, 36, kDesk},
      {249, 36, 9},
      {249, 18, kDesk},
      // ellipse: radius 14 across, squashed to 12 up and down, hollow
      {175, 111, 14},
      {203, 111, 14},
      {189, 99, 14},
      {189, 123, 14},
      {189, 98, kDesk},
      {189, 111, kDesk},
      // filled ellipse: the same shape, solid light cyan
      {225, 111, 11},
      {253, 111, 11},
      {239, 99, 11},
      {239, 111, 11},
      {239, 98, kDesk},
  };
  for (const auto& c : cases) EXPECT_EQ(PixelOn(kToolbar, c.x, c.y), c.colour) << c.x << "," << c.y;
  EXPECT_EQ(ColoursOf(DrawnInside(Control::Brush)), std::set<int>{9});
  EXPECT_EQ(ColoursOf(DrawnInside(Control::Ellipse)), std::set<int>{14});
  EXPECT_EQ(ColoursOf(DrawnInside(Control::FilledEllipse)), std::set<int>{11});
}

TEST_F(MainScreenTest, MacroIcons) {
  // fill: a white pail with a dark grey handle and a magenta drip; the black stroke inside
  // was filled over, and the pen's start pixel is covered by the first stroke.
  EXPECT_EQ(ColoursOf(DrawnInside(Control::Fill)), (std::set<int>{8, 13, 15}));
  EXPECT_EQ(PixelOn(kToolbar, 229, 155), 15);
  EXPECT_EQ(PixelOn(kToolbar, 233, 155), 15);
  EXPECT_EQ(PixelOn(kToolbar, 246, 151), 13);
  // cut-and-stamp: a white hand in a dark grey outline, its fill held inside the outline
  EXPECT_EQ(ColoursOf(DrawnInside(Control::CutAndStamp)), (std::set<int>{8, 15}));
  EXPECT_EQ(PixelOn(kToolbar, 282, 30), 8);
  int white = 0;
  for (const auto& [x, y] : DrawnInside(Control::CutAndStamp))
    white += PixelOn(kToolbar, x, y) == 15;
  EXPECT_GT(white, 100);  // filled, not just outlined
}

TEST_F(MainScreenTest, EraserIcons) {
  struct Case {
    int x, y, colour;
  } cases[] = {
      // eraser: three stripes, a grey notch from the top, a black-yellow-black square
      {276, 60, 12},
      {276, 66, 9},
      {276, 72, 10},
      {303, 76, 10},
      {289, 59, kDesk},
      {289, 71, kDesk},
      {284, 59, 12},
      {294, 59, 12},
      {284, 72, 0},
      {294, 81, 0},
      {285, 73, 14},
      {293, 80, 14},
      {286, 74, 0},
      {292, 79, 0},
      // colour eraser: the gap in the middle stripe only, the square lower down
      {289, 101, 12},
      {289, 107, kDesk},
      {289, 112, kDesk},
      {289, 113, 10},
      {276, 108, 9},
      {284, 114, 0},
      {294, 123, 0},
      {285, 115, 14},
      {286, 116, 0},
      {292, 121, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PixelOn(kToolbar, c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(MainScreenTest, LetterIconComesFromTheGlyphTable) {
  const auto& a = shell::State().glyphTable[1];
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const int expected = a[x][y] == 15 ? 11 : a[x][y] == 7 ? 3 : kDesk;
      ASSERT_EQ(PixelOn(kToolbar, 286 + x, 150 + y), expected) << x << "," << y;
    }
  EXPECT_EQ(PixelOn(kToolbar, 288, 150), 11);  // top of the "A"
  EXPECT_EQ(PixelOn(kToolbar, 288, 152), 3);   // shadow inside its point
  EXPECT_EQ(ColoursOf(DrawnInside(Control::Text)), (std::set<int>{3, 11}));
}

TEST_F(ShellTest, WithoutCapturedGlyphsTheLetterIconIsBlank) {
  shell::DrawMainScreen();
  EXPECT_TRUE(DrawnInside(Control::Text).empty());
}

TEST_F(MainScreenTest, PenSizeBarsGrowOnePixelAtATime) {
  struct Bar {
    int x0, x1, colour;
  } bars[] = {{10, 10, 14}, {16, 17, 10}, {23, 25, 11}, {31, 34, 9}, {40, 44, 13}, {50, 55, 12}};
  PixelSet expected;
  for (const auto& bar : bars) {
    const PixelSet b = Box(bar.x0, 140, bar.x1, 171);
    EXPECT_EQ(ColoursOf(b), std::set<int>{bar.colour});
    expected.insert(b.begin(), b.end());
  }
  const ButtonBox in = Inside(shell::kPenSizePanel);
  EXPECT_EQ(PixelsNotIn(kToolbar, in.x0, in.y0, in.x1, in.y1, kDesk), expected);
}

TEST_F(MainScreenTest, BrushShapeSamples) {
  struct Case {
    int x, y, colour;
  } cases[] = {
      {72, 140, 14},  {84, 150, 14},    {88, 140, 10}, {97, 148, 10},  {101, 140, 11},
      {108, 146, 11}, {113, 146, 9},    {120, 146, 9}, {131, 145, 13}, {136, 145, 13},
      {145, 143, 12}, {148, 143, 12},   {72, 171, 6},  {84, 171, 6},   {78, 165, 6},
      {78, 168, 6},   {77, 164, kDesk}, {88, 170, 2},  {98, 170, 2},   {93, 165, 2},
      {102, 169, 3},  {110, 169, 3},    {106, 165, 3}, {115, 165, 1},  {123, 171, 1},
      {128, 167, 5},  {138, 168, 5},    {148, 168, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(PixelOn(kToolbar, c.x, c.y), c.colour) << c.x << "," << c.y;
  // The one-pixel sample has grey on all eight sides: the area its picker exception covers.
  const ButtonBox& around = shell::kBrushDotSurround;
  PixelSet grey = PixelsNotIn(kToolbar, around.x0, around.y0, around.x1, around.y1, kDesk);
  EXPECT_EQ(grey, (PixelSet{{148, 168}}));
}

TEST_F(MainScreenTest, PickerColoursAreThePickerTables) {
  // Every sample has a colour of its own, and those colours are exactly the table's keys.
  std::set<int> pen = {kDesk}, brush = {kDesk};
  for (const auto& v : shell::kPenSizeValues) pen.insert(v.pixel);
  for (const auto& v : shell::kBrushShapeValues) brush.insert(v.pixel);
  EXPECT_EQ(pen.size(), shell::kPenSizeValues.size() + 1);
  EXPECT_EQ(brush.size(), shell::kBrushShapeValues.size() + 1);
  const ButtonBox p = Inside(shell::kPenSizePanel), b = Inside(shell::kBrushShapePanel);
  EXPECT_EQ(ColoursOf(Box(p.x0, p.y0, p.x1, p.y1)), pen);
  EXPECT_EQ(ColoursOf(Box(b.x0, b.y0, b.x1, b.y1)), brush);
}

TEST_F(MainScreenTest, EachMarkPointsAtTheSampleThatPicksIt) {
  // Straight below a mark's tip, the first colour that is not grey picks the mark's setting.
  auto pickedBelow = [](Point tip, const auto& values) {
    for (int y = tip.y + 1; y < 176; ++y) {
      const int v = PixelOn(kToolbar, tip.x, y);
      if (v == kDesk) continue;
      for (const auto& value : values)
        if (value.pixel == v) return static_cast<int>(value.setting);
      return -1;
    }
    return -1;
  };
  for (int size = 0; size < 6; ++size)
    EXPECT_EQ(pickedBelow(shell::kPenSizeMarks[size], shell::kPenSizeValues), size);
  for (int shape = 1; shape <= 12; ++shape)
    EXPECT_EQ(pickedBelow(shell::kBrushShapeMarks[shape - 1], shell::kBrushShapeValues), shape);
}

TEST_F(MainScreenTest, MessagePage) {
  ExpectBevel(kMessage, {2, 84, 317, 115}, 15, 8);
  ExpectBevel(kMessage, {71, 87, 232, 96}, 8, 15);
  ExpectBevel(kMessage, {7, 103, 312, 112}, 8, 15);
  ExpectTextOn(kMessage, 12, 10, " ENTER YOUR MESSAGE ", 9);
  EXPECT_TRUE(PixelsNotIn(kMessage, 8, 104, 311, 111, 0).empty());  // 38 blank cells
  // Inside the panel, nothing but grey outside the two frames.
  for (const auto& [x, y] : PixelsNotIn(kMessage, 3, 85, 316, 114, kDesk)) {
    const bool inTitle = x >= 71 && x <= 232 && y >= 87 && y <= 96;
    const bool inEntry = x >= 7 && x <= 312 && y >= 103 && y <= 112;
    ASSERT_TRUE(inTitle || inEntry) << x << "," << y;
  }
}
