// The host redraws only the rows the display says it wrote: a write left out of that record
// would leave stale pixels on the screen.
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "display_fixture.h"

using namespace display;

namespace {

// Runs in list order on one page that is not reset in between, so a later entry may need what an
// earlier one drew. The name only labels a failure.
struct Operation {
  std::string name;
  std::function<void()> run;
};

// Rows of page 0 that differ between two copies of it.
std::vector<int> ChangedRows(const Page& before, const Page& after) {
  std::vector<int> rows;
  for (int y = 0; y < kHeight; ++y)
    for (int k = 0; k < kPlaneCount; ++k)
      if (std::memcmp(before.plane[k].data() + y * kRowBytes, after.plane[k].data() + y * kRowBytes,
                      kRowBytes) != 0) {
        // One differing plane is enough. Without the break, a row changed in several planes would
        // be listed once for each of them.
        rows.push_back(y);
        break;
      }
  return rows;
}

}  // namespace

TEST_F(DisplayTest, EveryWriteNotesTheRowsItChanged) {
  // Captured by reference in the "block" entry, so it has to outlive the loop that runs the
  // operations.
  std::array<int16_t, 2000> block{};
  const std::vector<Operation> operations = {
      {"pixel",
       [] {
         SetPixel({10, 20}, 4);
       }},
      {"pixel off the page",
       [] {
         SetPixel({-3, 250}, 4);
       }},
      {"steep line",
       [] {
         DrawLine({5, 190}, {9, 3}, 2, std::nullopt, LineKind::Line);
       }},
      {"flat line",
       [] {
         DrawLine({300, 50}, {2, 61}, 5, std::nullopt, LineKind::Line);
       }},
      {"clipped line",
       [] {
         DrawLine({-50, -40}, {400, 260}, 7, std::nullopt, LineKind::Line);
       }},
      {"styled line",
       [] {
         DrawLine({0, 199}, {319, 0}, 9, 0xF0F0, LineKind::Line);
       }},
      {"box",
       [] {
         DrawLine({20, 30}, {200, 170}, 3, std::nullopt, LineKind::Box);
       }},
      {"filled box",
       [] {
         DrawLine({-5, 120}, {90, 400}, 6, std::nullopt, LineKind::FilledBox);
       }},
      {"ellipse",
       [] {
         DrawEllipse({160, 100}, 60.0f, 1);
       }},
      {"flat ellipse",
       [] {
         DrawEllipse({100, 190}, 80.0f, 12, 0.2f);
       }},
      {"tall ellipse",
       [] {
         DrawEllipse({50, 10}, 40.0f, 14, 3.0f);
       }},
      {"boundary fill",
       [] {
         // Colour 1 is the outline of the ellipse drawn around (160,100) earlier in the list, so
         // this entry must stay after that one.
         BoundaryFill({161, 101}, 10, 1);
       }},
      {"shape macro", [] { RunShapeMacro("BM100,100 C4 R40 D30 L40 U30"); }},
      {"block",
       [&] {
         GetBlock({0, 0}, {40, 30}, block);
         PutBlock({200, 150}, block);
       }},
      {"text",
       [] {
         // Text row 12 covers pixel rows 88 to 95, as 8 * (12 - 1) = 88.
         SetTextCursor(12, 5);
         PrintText("HELLO");
       }},
      {"text that scrolls",
       [] {
         // The line break after text on row 25 scrolls rows 1 to 24, so changes reach far above
         // the printed cells.
         SetTextCursor(25, 1);
         PrintText("BOTTOM");
       }},
      {"row runs",
       [] {
         const std::array<RowRun, 3> runs = {{{3, 90}, {4, 5}, {200, 319}}};
         FillRowRuns(ActivePageData(), 140, runs, 13);
       }},
      {"row bits",
       [] {
         const std::array<RowBits, 2> rows = {{{7, 3, ~uint64_t{0}}, {250, 198, 0x8001}}};
         PaintRowBits(ActivePageData(), rows, 8);
       }},
      {"page copy", [] { CopyPage(5, 0); }},
      {"clear", [] { ClearPage(); }},
      {"plane write",
       [] {
         Plane plane{};
         plane.fill(0x5A);
         WritePagePlane(0, 2, plane);
       }},
  };
  // Something on page 5 for the copy to bring.
  ChooseScreenPages(5, 0);
  DrawLine({0, 77}, {319, 77}, 9, std::nullopt, LineKind::Line);
  // The operations draw on the active page, while the comparison below reads page 0.
  ChooseScreenPages(0, 0);
  for (const Operation& op : operations) {
    // Emptied before each operation, so that rows noted by an earlier one cannot hide a missing
    // note.
    WrittenRows()[0].Clear();
    const Page before = State().pages[0];
    op.run();
    // The check goes one way: a changed row must be noted, but a row noted without a change
    // passes.
    for (int y : ChangedRows(before, State().pages[0]))
      EXPECT_TRUE(WrittenRows()[0].Has(y)) << op.name << ": row " << y;
  }
}

TEST_F(DisplayTest, WritesNoteTheirOwnPage) {
  ChooseScreenPages(3, 0);
  for (auto& rows : WrittenRows()) rows.Clear();
  DrawLine({0, 40}, {319, 44}, 2, std::nullopt, LineKind::Line);
  // The line spans rows 40 to 44, so 42 must be noted and 45, just below it, must not.
  EXPECT_TRUE(WrittenRows()[0].Empty());
  EXPECT_TRUE(WrittenRows()[3].Has(42));
  EXPECT_FALSE(WrittenRows()[3].Has(45));
}
