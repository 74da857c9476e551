#pragma once
// What a host's screen shows now, so that a due frame equal to it is not drawn again: a still
// picture costs nothing, however often frames fall due.
#include <array>
#include <cstdint>
#include <cstring>

#include "machine/pc/pointer_arrow.h"
#include "machine/pc/screen_format.h"

namespace machine {

struct ArrowState {
  bool visible = false;
  int x = 0;
  int y = 0;
  // Where a hidden arrow would be does not change the picture.
  bool operator==(const ArrowState& other) const {
    return visible == other.visible && (!visible || (x == other.x && y == other.y));
  }
};

class ShownFrame {
 public:
  // The rows where these planes and this arrow differ from what the screen shows (none: it
  // shows them already); from now on the screen shows them. Only the rows the display says it
  // wrote are compared, and that record is taken.
  RowSet Replace(const PlaneView& planes, const ArrowState& arrow) {
    RowSet compare;
    if (onScreen_ && planes.written != nullptr && SamePlanes(planes)) {
      compare = *planes.written;
    } else {
      compare.AddAll();
    }
    if (planes.written != nullptr) planes.written->Clear();
    RowSet changed;
    compare.ForEachRun([&](int first, int last) {
      for (int y = first; y <= last; ++y) {
        if (CopyRowIfChanged(planes, y)) changed.Add(y);
      }
    });
    for (int k = 0; k < kPlaneCount; ++k) from_[k] = planes.plane[k];
    if (!onScreen_) changed.AddAll();
    if (!(arrow == arrow_)) {
      // The rows the arrow covered and covers: it is drawn into the picture's pixels.
      if (arrow_.visible) changed.AddRange(arrow_.y, arrow_.y + kArrowSize - 1);
      if (arrow.visible) changed.AddRange(arrow.y, arrow.y + kArrowSize - 1);
    }
    arrow_ = arrow;
    onScreen_ = true;
    return changed;
  }
  // The screen lost what it showed (exposed, resized): the next frame is drawn whatever it is.
  void Forget() { onScreen_ = false; }

 private:
  bool SamePlanes(const PlaneView& planes) const {
    for (int k = 0; k < kPlaneCount; ++k)
      if (from_[k] != planes.plane[k]) return false;
    return true;
  }
  // Eight bytes at a time over the row's 40 in each plane, one branch a row.
  bool CopyRowIfChanged(const PlaneView& planes, int y) {
    const int at = y * kRowBytes;
    uint64_t differs = 0;
    for (int k = 0; k < kPlaneCount; ++k) {
      const uint8_t* kept = planes_.data() + k * kPlaneBytes + at;
      for (int i = 0; i < kRowBytes; i += 8) {
        uint64_t a, b;
        std::memcpy(&a, kept + i, 8);
        std::memcpy(&b, planes.plane[k] + at + i, 8);
        differs |= a ^ b;
      }
    }
    if (differs == 0) return false;
    for (int k = 0; k < kPlaneCount; ++k)
      std::memcpy(planes_.data() + k * kPlaneBytes + at, planes.plane[k] + at, kRowBytes);
    return true;
  }

  bool onScreen_ = false;
  std::array<uint8_t, kPlaneCount * kPlaneBytes> planes_{};
  const uint8_t* from_[kPlaneCount] = {};
  ArrowState arrow_{};
};

// A host's frame beat: frames follow the display's rate while the picture changes, but the beat
// moves only when a frame is drawn, so a change after a still moment shows at once.
class FrameBeat {
 public:
  void SetPeriod(int64_t microseconds) { period_ = microseconds; }
  // Each frame drawn starts the beat afresh: the next falls due a whole period after it.
  void RestartAtEachFrame() { kept_ = false; }
  bool Due(int64_t now) const { return now - last_ >= period_; }
  // When the next frame falls due after the last one drawn.
  int64_t NextDue() const { return last_ + period_; }
  // A frame was drawn at `now`: keep to the beat while frames follow each other; after a
  // pause, start it again from now.
  void Drawn(int64_t now) { last_ = kept_ && now - last_ < 2 * period_ ? last_ + period_ : now; }

 private:
  bool kept_ = true;
  int64_t period_ = 1000000 / 60;
  int64_t last_ = INT64_MIN / 2;
};

}  // namespace machine
