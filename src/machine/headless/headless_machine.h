#pragma once
// A machine without a screen: a virtual clock that advances one pass slot per poll, a
// scripted pointer, and every presented frame recorded.
#include <array>
#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace machine {

struct RecordedFrame {
  int64_t microseconds = 0;
  std::array<uint8_t, 4 * kPlaneBytes> planes{};  // plane 0 first, 8000 bytes each
  bool arrowVisible = false;
  int arrowX = 0;
  int arrowY = 0;

  int Pixel(int x, int y) const;
};

class HeadlessMachine : public Machine {
 public:
  // Frames are due this often on the virtual clock, as on a 60 Hz display.
  static constexpr int64_t kFrameMicroseconds = 1000000 / 60;
  static constexpr int64_t kPassMicroseconds = 1000000 / PassesPerSecond;

  void PassSlot() override;
  void WaitPoll() override;
  void BeforeShownPageReplaced() override;
  void ShowPlanes(const PlaneView& planes) override;
  void SetArrow(bool visible, int x, int y) override;
  HostPointer Pointer() override { return pointer_; }
  int64_t NowMicroseconds() override { return now_; }

  // Script side.
  void SetPointer(const HostPointer& pointer) { pointer_ = pointer; }
  void Advance(int64_t microseconds) { now_ += microseconds; }
  const std::vector<RecordedFrame>& Frames() const { return frames_; }
  void ClearFrames() { frames_.clear(); }
  // Keep recording frames (off by default: most runs never look at them).
  void RecordFrames(bool on) { recording_ = on; }
  int64_t PassSlots() const { return passSlots_; }

 private:
  void PresentIfDue();

  int64_t now_ = 0;
  int64_t passSlots_ = 0;
  int64_t lastFrame_ = -kFrameMicroseconds;
  bool replacedSincePass_ = false;
  bool recording_ = false;
  PlaneView shown_{};
  HostPointer pointer_{};
  bool arrowVisible_ = false;
  int arrowX_ = 0;
  int arrowY_ = 0;
  std::vector<RecordedFrame> frames_;
};

}  // namespace machine
