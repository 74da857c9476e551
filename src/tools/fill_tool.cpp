// The fill: a scan-line seed fill of the region of one colour under the pointer, one complete
// fill on every held iteration, each saving the undo page first when it will change anything.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "display/display.h"
#include "input/input.h"
#include "shell/shell.h"
#include "tools/paint_tools.h"

namespace tools {

namespace {

constexpr const char* kBucket = "C13URU5LD4GU6RUH2BLC0H6G10F8E10HBL5BU2C7H6";

// A row of the page as 64-pixel words, pixel x at bit 63 - x % 64 of word x / 64: the order of
// the plane bytes, so a word holds eight bytes of a plane at once.
constexpr int kRowWords = display::kWidth / 64;
static_assert(display::kWidth % 64 == 0 && display::kRowBytes == kRowWords * 8);
using PixelRow = std::array<uint64_t, kRowWords>;

uint64_t LoadWord(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

uint64_t MostSignificantFirst(uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(word);
  return word;
}

// Bits of the pixels from x % 64 on, and up to x % 64, within x's word.
uint64_t FromPixel(int x) { return ~uint64_t{0} >> (x & 63); }
uint64_t UpToPixel(int x) { return ~uint64_t{0} << (63 - (x & 63)); }

bool IsSet(const PixelRow& bits, int x) { return (bits[x >> 6] >> (63 - (x & 63))) & 1; }

// The first pixel in [x, limit] whose bit is set, or -1.
int NextSet(const PixelRow& bits, int x, int limit) {
  if (x > limit) return -1;
  int w = x >> 6;
  uint64_t v = bits[w] & FromPixel(x);
  const int lastWord = limit >> 6;
  for (;;) {
    if (v) {
      const int p = (w << 6) + std::countl_zero(v);
      return p <= limit ? p : -1;
    }
    if (++w > lastWord) return -1;
    v = bits[w];
  }
}

// The first pixel from x on whose bit is clear, or kWidth.
int NextClear(const PixelRow& bits, int x) {
  int w = x >> 6;
  uint64_t v = ~bits[w] & FromPixel(x);
  for (;;) {
    if (v) return (w << 6) + std::countl_zero(v);
    if (++w == kRowWords) return display::kWidth;
    v = ~bits[w];
  }
}

// The last pixel up to x whose bit is clear, or -1.
int PreviousClear(const PixelRow& bits, int x) {
  int w = x >> 6;
  uint64_t v = ~bits[w] & UpToPixel(x);
  for (;;) {
    if (v) return (w << 6) + 63 - std::countr_zero(v);
    if (--w < 0) return -1;
    v = ~bits[w];
  }
}

// Pixels a to b (a <= b) moved from one row's bits to another's.
void MoveRange(PixelRow& from, PixelRow& to, int a, int b) {
  for (int w = a >> 6; w <= b >> 6; ++w) {
    const uint64_t head = a > (w << 6) ? FromPixel(a) : ~uint64_t{0};
    const uint64_t tail = b < (w << 6) + 63 ? UpToPixel(b) : ~uint64_t{0};
    from[w] &= ~(head & tail);
    to[w] |= head & tail;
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
  void FillSpan(FillStack& stack, Point seed) {
    const int y = seed.y;
    PixelRow& open = Open(y);
    if (!IsSet(open, seed.x)) return;
    const int left = PreviousClear(open, seed.x) + 1;
    const int right = NextClear(open, seed.x) - 1;
    MoveRange(open, painted_[y], left, right);
    for (int row : {y - 1, y + 1}) {
      if (row < 0 || row >= display::kHeight) continue;
      const PixelRow& next = Open(row);
      for (int x = NextSet(next, left, right); x >= 0;
           x = NextSet(next, NextClear(next, x) + 1, right))
        stack.Push({static_cast<int16_t>(x), static_cast<int16_t>(row)});
    }
  }

  // Plane by plane, 64 pixels at a time, only the rows the fill has read.
  void WritePlanes() {
    for (int k = 0; k < display::kPlaneCount; ++k) {
      const uint64_t set = (colour_ >> k) & 1 ? ~uint64_t{0} : 0;
      for (int y = 0; y < display::kHeight; ++y) {
        if (!ready_[y]) continue;
        uint8_t* bytes = page_.plane[k].data() + y * display::kRowBytes;
        for (int w = 0; w < kRowWords; ++w, bytes += 8) {
          const uint64_t mask = MostSignificantFirst(painted_[y][w]);
          const uint64_t word = (LoadWord(bytes) & ~mask) | (set & mask);
          std::memcpy(bytes, &word, sizeof word);
        }
      }
    }
  }

 private:
  PixelRow& Open(int y) {
    if (!ready_[y]) {
      ready_[y] = true;
      painted_[y].fill(0);
      for (int w = 0; w < kRowWords; ++w) {
        const int offset = y * display::kRowBytes + w * 8;
        uint64_t differs = 0;
        for (int k = 0; k < display::kPlaneCount; ++k)
          differs |= LoadWord(page_.plane[k].data() + offset) ^ ((target_ >> k) & 1 ? ~0ull : 0);
        open_[y][w] = MostSignificantFirst(~differs);
      }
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
  FillStack& stack = TheFillStack();
  stack.count = 0;
  const int target = display::GetPixel(at.x, at.y);
  const int colour = shell::State().currentColour;
  if (target < 0 || target == colour) return;
  SeedFiller fill(display::ActivePageData(), target, colour);
  stack.Push(at);
  // Seeds stored while the queue is worked off are worked off too, in the order stored.
  for (int next = 0; next < stack.count; ++next) fill.FillSpan(stack, stack.Seed(next));
  fill.WritePlanes();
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
