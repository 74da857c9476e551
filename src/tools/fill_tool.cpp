// The fill: a scan-line seed fill of the region of one colour under the pointer, one complete
// fill on every held iteration, each saving the undo page first when it will change anything.
#include <array>
#include <cstdint>

#include "display/display.h"
#include "display/row_words.h"
#include "input/input.h"
#include "shell/shell.h"
#include "tools/tool_loop.h"
#include "tools/tools.h"

namespace tools {

namespace {

constexpr const char* kBucket = "C13URU5LD4GU6RUH2BLC0H6G10F8E10HBL5BU2C7H6";

using namespace display::row_words;
using PixelRow = RowWords;

bool IsSet(const PixelRow& bits, int x) { return (bits[x >> 6] >> (63 - (x & 63))) & 1; }
// The first pixel from x on whose bit is clear, or kWidth; the last one up to x, or -1.
int NextClear(const PixelRow& bits, int x) { return NextSet(bits, x, kAll); }
int PreviousClear(const PixelRow& bits, int x) { return PreviousSet(bits, x, kAll); }

// Pixels a to b (a <= b) moved from one row's bits to another's.
void MoveRange(PixelRow& from, PixelRow& to, int a, int b) {
  for (int w = a >> 6; w <= b >> 6; ++w) {
    const uint64_t range = RangeInWord(w, a, b);
    from[w] &= ~range;
    to[w] |= range;
  }
}

// One fill's view of the page: the target pixels not yet painted and the painted ones, a row
// read from the planes when the fill first reaches it. The planes change only at the end, so
// a seed whose pixel was painted meanwhile, or stored twice, finds its bit already clear.
class SeedFiller {
 public:
  SeedFiller(display::Page& page, int target, int colour)
      : page_(page), target_(target), colour_(colour) {
    ready_.fill(false);
  }

  // Paints the run of target pixels around the seed, if it is still there, and stores a seed
  // for every run of target pixels it touches in the rows above and below.
  void FillSpan(FillQueue& queue, Point seed) {
    const int y = seed.y;
    PixelRow& open = Open(y);
    if (!IsSet(open, seed.x)) return;
    const int left = PreviousClear(open, seed.x) + 1;
    const int right = NextClear(open, seed.x) - 1;
    MoveRange(open, painted_[y], left, right);
    for (int row : {y - 1, y + 1}) {
      if (row < 0 || row >= display::kHeight) continue;
      const PixelRow& next = Open(row);
      for (int x = FirstSet(next, left, right); x >= 0;
           x = FirstSet(next, NextClear(next, x) + 1, right))
        queue.Push({static_cast<int16_t>(x), static_cast<int16_t>(row)});
    }
  }

  // 64 pixels of a plane at a time, only the rows the fill has read.
  void WritePlanes() { WritePainted(page_, colour_, painted_, ready_); }

 private:
  PixelRow& Open(int y) {
    if (!ready_[y]) {
      ready_[y] = true;
      painted_[y].fill(0);
      for (int w = 0; w < kRowWords; ++w)
        open_[y][w] = ColourWord(page_, y * display::kRowBytes + w * 8, target_);
    }
    return open_[y];
  }

  display::Page& page_;
  int target_;
  int colour_;
  std::array<PixelRow, display::kHeight> open_;
  std::array<PixelRow, display::kHeight> painted_;
  std::array<bool, display::kHeight> ready_;
};

}  // namespace

void FillQueue::Push(Point seed) {
  if (count < kOrdinarySeeds) {
    x[count] = seed.x;
    y[count] = seed.y;
  } else {
    spillX[count - kOrdinarySeeds] = seed.x;
    spillY[count - kOrdinarySeeds] = seed.y;
  }
  ++count;
}

Point FillQueue::Seed(int k) const {
  if (k < kOrdinarySeeds) return {x[k], y[k]};
  return {spillX[k - kOrdinarySeeds], spillY[k - kOrdinarySeeds]};
}

FillQueue& FillStack() {
  static FillQueue queue;  // the tools' own store for the whole run, never reallocated
  return queue;
}

void SeedFill(Point at) {
  FillQueue& queue = FillStack();
  queue.count = 0;
  const int target = display::GetPixel(at.x, at.y);
  const int colour = shell::State().currentColour;
  if (target < 0 || target == colour) return;
  SeedFiller fill(display::ActivePageData(), target, colour);
  queue.Push(at);
  // Seeds stored while the queue is worked off are worked off too, in the order stored.
  for (int next = 0; next < queue.count; ++next) fill.FillSpan(queue, queue.Seed(next));
  fill.WritePlanes();
}

namespace {

// No strokes: the undo page is saved by the fill itself, and a held iteration is all fill.
struct FillLoop {
  static constexpr std::array kSteps = {LoopStep::Held, LoopStep::Cursor, LoopStep::Erase,
                                        LoopStep::Undo};

  // The undo page is saved only for a fill that will change a pixel, so holding the button on
  // a filled region, which fills again and again, keeps the picture from before.
  LoopFlow Held(const LoopState&) {
    display::CopyPage(kPicturePage, kDisplayPage);
    const input::PointerReading r = input::ReadPointer();
    const int under = display::GetPixel(r.x, r.y);
    if (under >= 0 && under != shell::State().currentColour)
      display::CopyPage(kPicturePage, kUndoPage);
    SeedFill({r.x, r.y});
    display::CopyPage(kDisplayPage, kPicturePage);
    return LoopFlow::NextIteration;
  }
  void Cursor(Point at) {
    display::SetPixel(at, 13);
    display::RunShapeMacro(kBucket);
  }
};

}  // namespace

void FillTool() {
  shell::BeginButtonAction(shell::Control::Fill);
  FillLoop loop;  // no canvas set-up: the main screen stays until the first erase
  RunToolLoop(loop);
  shell::ReturnToMainScreen();
}

}  // namespace tools
