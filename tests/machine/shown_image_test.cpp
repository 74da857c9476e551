// The shown image kept from frame to frame: after every update it is what a fresh conversion
// of the page with the arrow on top gives, and the rows it says changed cover every pixel that
// did, whatever the display noted.
#include "machine/host/shown_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "machine/pc/pointer_arrow.h"

namespace {

using machine::ArrowState;
using machine::kFramePixels;
using machine::kPageWidth;
using machine::RowSet;

// A page of plane bytes with its own record of written rows. View() hands out pointers to both, so
// a Screen must stay in place while a view of it is in use, and later notes reach that view
// without a new one.
struct Screen {
  std::vector<uint8_t> planes = std::vector<uint8_t>(machine::kPlaneCount * machine::kPlaneBytes);
  RowSet written;
  machine::PlaneView View() {
    machine::PlaneView view = machine::PlanesInOrder(planes.data());
    view.written = &written;
    return view;
  }
  // Sets row y's bytes in every plane, noted or not.
  void WriteRow(int y, uint8_t value, bool note = true) {
    // Each plane gets a different byte, 0x33, 0x34, 0x35 and so on, so planes taken in the wrong
    // order would give other colours.
    for (int k = 0; k < machine::kPlaneCount; ++k)
      std::fill_n(planes.begin() + k * machine::kPlaneBytes + y * machine::kRowBytes,
                  machine::kRowBytes, static_cast<uint8_t>(value + k));
    if (note) written.Add(y);
  }
};

// The reference image, built from nothing each time so that no earlier frame can leak into it. The
// arrow is drawn last because it covers the page.
std::vector<uint32_t> Fresh(Screen& screen, const ArrowState& arrow) {
  std::vector<uint32_t> image(kFramePixels);
  machine::ConvertPlanesToArgb(machine::PlanesInOrder(screen.planes.data()), image.data());
  if (arrow.visible) machine::DrawPointerArrow(image.data(), arrow.x, arrow.y);
  return image;
}

TEST(ShownImage, FollowsThePageAndTheArrowRowByRow) {
  Screen a, b;
  std::mt19937 random(5);
  for (auto& byte : a.planes) byte = static_cast<uint8_t>(random());
  for (auto& byte : b.planes) byte = static_cast<uint8_t>(random());
  machine::ShownImage shown;
  machine::PlaneView view = a.View();
  ArrowState arrow{true, 100, 50};

  struct Step {
    std::string name;
    std::function<void()> change;
    bool drawn;  // whether any row changes
  };
  // The steps run in this order and each builds on the state the last one left. Noting a row does
  // not make it changed: writing 0x33 to row 120 a second time must report nothing.
  const std::vector<Step> steps = {
      {"first frame", [] {}, true},
      {"nothing new", [] {}, false},
      {"a noted row", [&] { a.WriteRow(120, 0x33); }, true},
      {"a row noted but the same", [&] { a.WriteRow(120, 0x33); }, false},
      {"arrow moves",
       [&] {
         // The arrow goes from row 50 to row 180, so the rows it uncovers must be reported as well
         // as those it now covers.
         arrow = {true, 103, 180};
       },
       true},
      {"arrow hides", [&] { arrow.visible = false; }, true},
      {"hidden arrow moves", [&] { arrow.x = 10; }, false},
      {"arrow shows at the top edge",
       [&] {
         arrow = {true, 5, -9};
       },
       true},
      {"rows under the arrow",
       [&] {
         a.WriteRow(2, 0x71);
         a.WriteRow(3, 0x0F);
       },
       true},
      {"another page, its rows not noted",
       [&] {
         // With the record empty, only the different plane addresses tell that another page is
         // shown.
         b.written.Clear();
         view = b.View();
       },
       true},
      {"back to the first page, changed meanwhile unnoted",
       [&] {
         a.WriteRow(60, 0xC4, false);
         a.written.Clear();
         view = a.View();
       },
       true},
      {"a page with no record", [&] { view = machine::PlanesInOrder(a.planes.data()); }, false},
      {"unnoted write with no record", [&] { a.WriteRow(199, 0x99, false); }, true},
      {"screen lost", [&] { shown.Forget(); }, true},
  };
  // Starting from zeros, the first frame must report every row that holds a non-zero pixel.
  std::vector<uint32_t> before(kFramePixels, 0);
  for (const Step& step : steps) {
    step.change();
    const RowSet changed = shown.Update(view, arrow);
    EXPECT_EQ(!changed.Empty(), step.drawn) << step.name;
    // The page is told by its plane address, which also works for the view without a record.
    Screen& now = view.plane[0] == a.planes.data() ? a : b;
    const std::vector<uint32_t> expected = Fresh(now, arrow);
    const uint32_t* image = shown.Pixels();
    for (int p = 0; p < kFramePixels; ++p) {
      ASSERT_EQ(image[p], expected[p]) << step.name << ": pixel " << p;
      // The check goes one way: a changed pixel's row must be reported, but extra rows are
      // allowed. After Forget() no pixel differs, so there only the step's drawn flag demands a
      // report.
      if (before[p] != expected[p]) {
        ASSERT_TRUE(changed.Has(p / kPageWidth)) << step.name << ": row " << p / kPageWidth;
      }
    }
    // Update() must use up the record, or rows noted for one frame would still be noted at the
    // next.
    if (view.written != nullptr) {
      EXPECT_TRUE(view.written->Empty()) << step.name;
    }
    before = expected;
  }
}

// Both ends of a range are included, so 17 to 83 is 67 rows, and they land at their own place in a
// whole frame, not at the buffer's start.
TEST(FrameRows, ConvertingRowsWritesThoseRowsAlone) {
  std::vector<uint8_t> planes(machine::kPlaneCount * machine::kPlaneBytes);
  std::mt19937 random(9);
  for (auto& byte : planes) byte = static_cast<uint8_t>(random());
  const machine::PlaneView view = machine::PlanesInOrder(planes.data());
  std::vector<uint32_t> whole(kFramePixels);
  machine::ConvertPlanesToArgb(view, whole.data());
  for (const auto& [first, last] : {std::pair{0, 0}, {17, 83}, {199, 199}, {0, 199}}) {
    // A new buffer of marker pixels for each range shows any write outside it, with nothing left
    // from the range before.
    std::vector<uint32_t> out(kFramePixels, 0x12345678u);
    machine::ConvertPlaneRowsToArgb(view, first, last, out.data());
    for (int p = 0; p < kFramePixels; ++p) {
      const int y = p / kPageWidth;
      ASSERT_EQ(out[p], y >= first && y <= last ? whole[p] : 0x12345678u)
          << first << ".." << last << ", pixel " << p;
    }
  }
}

}  // namespace
