#pragma once
// What a host's screen shows now, so that a due frame equal to it is not drawn again: a still
// picture costs nothing, however often frames fall due.
#include <array>
#include <cstdint>
#include <cstring>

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
  // Whether these planes and this arrow differ from what the screen shows; when they do, they
  // are what it shows from now on.
  bool Replace(const PlaneView& planes, const ArrowState& arrow) {
    bool same = onScreen_ && arrow == arrow_;
    for (int k = 0; k < kPlaneCount && same; ++k) {
      same = std::memcmp(planes_.data() + k * kPlaneBytes, planes.plane[k], kPlaneBytes) == 0;
    }
    if (same) return false;
    CopyPlanesInOrder(planes, planes_.data());
    arrow_ = arrow;
    onScreen_ = true;
    return true;
  }
  // The screen lost what it showed (exposed, resized): the next frame is drawn whatever it is.
  void Forget() { onScreen_ = false; }

 private:
  bool onScreen_ = false;
  std::array<uint8_t, kPlaneCount * kPlaneBytes> planes_{};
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
