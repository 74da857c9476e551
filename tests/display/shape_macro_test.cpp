#include <string>

#include "core/text.h"
#include "display_fixture.h"

using namespace display;

namespace {

// The pixels DrawLine sets for a line, drawn on a scratch page.
PixelSet LinePixels(Point a, Point b) {
  ChooseScreenPages(3, 0);
  ClearPage();
  DrawLine(a, b, 15, {}, LineKind::Line);
  PixelSet s = PixelsNot(0);
  ChooseScreenPages(0, 0);
  return s;
}

// Page 0 in `background`, the pen at `start` in colour 15, then the macro.
void RunFrom(Point start, const std::string& text, int background = 0) {
  ClearPage();
  if (background != 0) DrawLine({0, 0}, {319, 199}, background, {}, LineKind::FilledBox);
  State().graphicsCursor = start;
  State().lastDrawColour = 15;
  RunShapeMacro(text);
}

const std::string kSprayTail =
    "BM-4,+1R0BM+3,+1R0BM+3,+0R0BM-6,+1R0BM-2,+1R0BM+6,+0R0BM-2,+1R0BM+5,+0R0BM-2,+1R0"
    "BM-6,+0R0BM+4,+1R0BM-2,+1R0BM+4,+0R0";

}  // namespace

TEST_F(DisplayTest, ShapeMacroStrokes) {
  struct Case {
    Point start;
    std::string text;
    PixelSet pixels;
    Point end;
    int colour = 15;
    int background = 0;
  } cases[] = {
      {{100, 100}, "C 5R0", {{100, 100}}, {100, 100}, 5},
      {{100, 100}, "R0", {{100, 100}}, {100, 100}},
      {{100, 100}, "U", {{100, 99}, {100, 100}}, {100, 99}},
      {{10, 10}, "H2", {{8, 8}, {9, 9}, {10, 10}}, {8, 8}},
      {{10, 10}, "NL5", Row(10, 5, 10), {10, 10}},
      {{100, 100}, "BM-4,+1R0", {{96, 101}}, {96, 101}},
      {{100, 100},
       "C" + core::NumberText(5) + kSprayTail,
       {{96, 101},
        {99, 102},
        {102, 102},
        {96, 103},
        {94, 104},
        {100, 104},
        {98, 105},
        {103, 105},
        {101, 106},
        {95, 106},
        {99, 107},
        {97, 108},
        {101, 108}},
       {101, 108},
       5},
      // The arrow head pointing down, black on grey.
      {{50, 50},
       "C0H2R4G2U",
       {{48, 48}, {49, 48}, {50, 48}, {51, 48}, {52, 48}, {49, 49}, {51, 49}, {50, 49}, {50, 50}},
       {50, 49},
       0,
       7},
      {{100, 100}, "u6", Column(100, 94, 100), {100, 94}},
      {{100, 100}, "U6", Column(100, 94, 100), {100, 94}},
      {{100, 100}, "BC5U3", {}, {100, 97}},
      {{100, 100}, "b c 5 u 3", {}, {100, 97}},
      {{100, 100}, "BNR5", {}, {100, 100}},
      {{100, 100},
       "NR2D2",
       {{100, 100}, {101, 100}, {102, 100}, {100, 101}, {100, 102}},
       {100, 102}},
      {{100, 100},
       "E2F2G2H2",
       {{100, 100},
        {101, 99},
        {102, 98},
        {103, 99},
        {104, 100},
        {103, 101},
        {102, 102},
        {101, 101}},
       {100, 100}},
      {{100, 100}, "DR", {{100, 100}, {100, 101}, {101, 101}}, {101, 101}},
      // Blanks and tabs anywhere, also inside numbers; a run of signs multiplies out.
      {{100, 100}, "\tr 1\t2 ", Row(100, 100, 112), {112, 100}},
      {{100, 100}, "R--3", Row(100, 100, 103), {103, 100}},
      {{100, 100}, "R-+-3L++2", Row(100, 100, 103), {101, 100}},
      {{100, 100}, "R-3", Row(100, 97, 100), {97, 100}},
      // Signs without digits give the default distance.
      {{100, 100}, "R-", Row(100, 100, 101), {101, 100}},
      {{100, 100}, "M 3,4", LinePixels({3, 4}, {100, 100}), {3, 4}},
      {{100, 100}, "M+3,-4", LinePixels({103, 96}, {100, 100}), {103, 96}},
      {{100, 100}, "M -20, 5", LinePixels({80, 105}, {100, 100}), {80, 105}},
      {{100, 100}, "BM5,-2D4", Column(5, 0, 2), {5, 2}},
      // The pen may wander off the page; only the page part of a stroke is drawn.
      {{-10, 5}, "R15", Row(5, 0, 5), {5, 5}},
      {{100, 100}, "BR12345  ", {}, {12445, 100}},
      // Pen coordinates are 16-bit and wrap: 100 + 99999 is -30973 in 16 bits.
      {{100, 100}, "R99999", Row(100, 0, 100), {-30973, 100}},
      {{100, 100}, "BR32767", {}, {-32669, 100}},
      {{100, 100}, "BM0,40000", {}, {0, -25536}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RunFrom(c.start, c.text, c.background);
    EXPECT_EQ(PixelsNot(c.background), c.pixels);
    for (auto [x, y] : c.pixels) EXPECT_EQ(GetPixel(x, y), c.colour) << x << "," << y;
    EXPECT_EQ(State().graphicsCursor, c.end);
  }
}

TEST_F(DisplayTest, ShapeMacroColours) {
  struct Case {
    std::string text;
    int colour;
  } cases[] = {{"C 5", 5},  {"C0", 0},   {"C15", 15},  {"C16", 15},   {"C255", 15},
               {"C261", 5}, {"C-1", 15}, {"C-251", 5}, {"C99999", 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RunFrom({10, 10}, c.text, 7);
    EXPECT_EQ(State().lastDrawColour, c.colour);
    RunShapeMacro("R0");  // the next macro goes on in that colour
    EXPECT_EQ(GetPixel(10, 10), c.colour);
  }
}

// Without a C the pen draws in the colour of the drawing before the macro.
TEST_F(DisplayTest, ShapeMacroPenStartsInTheLastDrawingColour) {
  SetPixel({20, 20}, 4);
  RunShapeMacro("R2");
  EXPECT_EQ(PixelsNot(0), Row(20, 20, 22));
  EXPECT_EQ(GetPixel(22, 20), 4);
  SetTextColour(9);
  SetPixel({20, 30});
  RunShapeMacro("R1");
  EXPECT_EQ(GetPixel(21, 30), 9);
}

TEST_F(DisplayTest, ShapeMacroPaintFillsAndSetsThePenColour) {
  DrawLine({10, 10}, {20, 20}, 8, {}, LineKind::Box);
  State().graphicsCursor = {15, 15};
  RunShapeMacro("C1P15,8BM30,30R0");
  for (int y = 11; y <= 19; ++y)
    for (int x = 11; x <= 19; ++x) ASSERT_EQ(GetPixel(x, y), 15) << x << "," << y;
  EXPECT_EQ(GetPixel(10, 15), 8);
  EXPECT_EQ(GetPixel(5, 5), 0);
  EXPECT_EQ(GetPixel(30, 30), 15);
  EXPECT_EQ(State().graphicsCursor, (Point{30, 30}));

  // Off the page nothing is filled, yet the colour still changes.
  ClearPage();
  State().graphicsCursor = {-5, -5};
  RunShapeMacro("P3,3");
  EXPECT_EQ(State().graphicsCursor, (Point{-5, -5}));
  RunShapeMacro("BM10,10R0");
  EXPECT_EQ(PixelsNot(0), PixelSet({{10, 10}}));
  EXPECT_EQ(GetPixel(10, 10), 3);
}

// A bad command stops the macro where it stands; the strokes before it stay.
TEST_F(DisplayTest, ShapeMacroFailuresKeepEarlierStrokes) {
  const char* texts[] = {
      "R3X",                // unknown letter
      "R3T90",              // turning is not part of the language
      "R3S4",               // nor scaling
      "R3,",                // a stray comma
      "R3C",                // C without a number
      "R3CR2",              // C followed by a letter
      "R3C-",               // signs alone are no number
      "R3M5",               // M without its comma
      "R3M5,",              // M without its second number
      "R3M,5",              // M without its first number
      "R3P1",               // P without its comma
      "R3P1,",              // P without its border colour
      "R3R123456",          // six digits
      "R3R12345U",          // five digits that do not end the text
      "R3M12345,1",         // the same in an M
      "R3BNR 1 2 3 4 5 6",  // six digits spread over blanks
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    ClearPage();
    State().graphicsCursor = {100, 100};
    ExpectFailure(core::kIllegalFunctionCall, [&] { RunShapeMacro(text); });
    EXPECT_EQ(PixelsNot(0), Row(100, 100, 103));
    EXPECT_EQ(State().graphicsCursor, (Point{103, 100}));
  }
}
