// The fill: a scan-line seed fill of the region of one colour under the pointer, one complete
// fill on every held iteration, each saving the undo page first when it will change anything.
#include "display/display.h"
#include "input/input.h"
#include "shell/shell.h"
#include "tools/paint_tools.h"

namespace tools {

namespace {

constexpr Point At(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

constexpr const char* kBucket = "C13URU5LD4GU6RUH2BLC0H6G10F8E10HBL5BU2C7H6";

// One fill's working state; the seeds themselves are in the FillStack.
struct Fill {
  FillStack& stack;
  int target = 0;
  int colour = 0;
  bool aboveQueued = false;
  bool belowQueued = false;
  int cx = 0, cy = 0;
};

// One seed for every run of target pixels a walk passes in the neighbouring row: the run's
// first pixel in the walk's direction.
void CheckRow(Fill& f, int dy, bool& queued) {
  if (display::GetPixel(f.cx, f.cy + dy) != f.target) {
    queued = false;
    return;
  }
  if (queued) return;
  f.stack.Push(At(f.cx, f.cy + dy));
  queued = true;
}

void PaintAndCheck(Fill& f) {
  display::SetPixel(At(f.cx, f.cy), f.colour);
  CheckRow(f, -1, f.aboveQueued);
  CheckRow(f, +1, f.belowQueued);
}

// Right from the seed, then left from it again: the left walk's first pass repaints the seed
// and checks its neighbours once more with the flags as the right walk left them.
void FillSpan(Fill& f) {
  const int here = display::GetPixel(f.cx, f.cy);
  if (here == f.colour || here != f.target) return;
  f.aboveQueued = false;
  f.belowQueued = false;
  const int spx = f.cx, spy = f.cy;
  do {
    PaintAndCheck(f);
    ++f.cx;
  } while (display::GetPixel(f.cx, f.cy) == f.target);
  f.cx = spx;
  f.cy = spy;
  if (display::GetPixel(spx - 1, spy) != f.target) return;
  do {
    PaintAndCheck(f);
    --f.cx;
  } while (display::GetPixel(f.cx, f.cy) == f.target);
}

}  // namespace

void FillStack::Push(Point seed) {
  if (count < kOrdinarySeeds) {
    x[count] = seed.x;
    y[count] = seed.y;
  } else {
    spillX[count - kOrdinarySeeds] = seed.x;
    spillY[count - kOrdinarySeeds] = seed.y;
  }
  ++count;
}

Point FillStack::Seed(int k) const {
  if (k < kOrdinarySeeds) return {x[k], y[k]};
  return {spillX[k - kOrdinarySeeds], spillY[k - kOrdinarySeeds]};
}

FillStack& TheFillStack() {
  static FillStack stack;  // the tools' own store for the whole run, never reallocated
  return stack;
}

void SeedFill(Point at) {
  Fill f{TheFillStack()};
  f.stack.count = 0;
  f.cx = at.x;
  f.cy = at.y;
  f.colour = shell::State().currentColour;
  f.target = display::GetPixel(at.x, at.y);
  if (f.target < 0) return;
  FillSpan(f);
  // Seeds stored while the queue is worked off are worked off too, in the order stored.
  for (int next = 0; next < f.stack.count; ++next) {
    const Point seed = f.stack.Seed(next);
    f.cx = seed.x;
    f.cy = seed.y;
    FillSpan(f);
  }
}

void FillTool() {
  shell::BeginButtonAction(shell::Control::Fill);
  Point last;  // no canvas set-up: the main screen stays until the first erase
  for (;;) {
    input::PointerReading r = input::ReadPointer();
    if (r.left && !r.right) {
      // The undo page is saved only for a fill that will change a pixel, so holding the
      // button on a filled region, which fills again and again, keeps the picture from before.
      display::CopyPage(5, 0);
      r = input::ReadPointer();
      const int under = display::GetPixel(r.x, r.y);
      if (under >= 0 && under != shell::State().currentColour) display::CopyPage(5, 6);
      SeedFill({r.x, r.y});
      display::CopyPage(0, 5);
      continue;
    }
    const Point at{r.x, r.y};
    display::SetPixel(at, 13);
    display::RunShapeMacro(kBucket);
    EraseIfMoved(at, last);
    if (r.left && r.right) UndoStroke();
    if (r.right && !r.left) break;
  }
  shell::ReturnToMainScreen();
}

}  // namespace tools
