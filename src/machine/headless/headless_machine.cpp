#include "machine/headless/headless_machine.h"

#include <cstring>

namespace machine {

int RecordedFrame::Pixel(int x, int y) const {
  const int byte = y * 40 + x / 8;
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int k = 0; k < 4; ++k) colour |= ((planes[k * kPlaneBytes + byte] >> bit) & 1) << k;
  return colour;
}

void HeadlessMachine::PassSlot() {
  ++passSlots_;
  now_ += kPassMicroseconds;
  if (!replacedSincePass_) PresentIfDue();
  replacedSincePass_ = false;
}

void HeadlessMachine::WaitPoll() {
  if (!replacedSincePass_) PresentIfDue();
}

void HeadlessMachine::BeforeShownPageReplaced() {
  PresentIfDue();
  replacedSincePass_ = true;
}

void HeadlessMachine::ShowPlanes(const PlaneView& planes) { shown_ = planes; }

void HeadlessMachine::SetArrow(bool visible, int x, int y) {
  arrowVisible_ = visible;
  arrowX_ = x;
  arrowY_ = y;
}

void HeadlessMachine::PresentIfDue() {
  if (now_ - lastFrame_ < kFrameMicroseconds || shown_.plane[0] == nullptr) return;
  lastFrame_ = now_;
  if (!recording_) return;
  RecordedFrame& frame = frames_.emplace_back();
  frame.microseconds = now_;
  for (int k = 0; k < 4; ++k) {
    std::memcpy(frame.planes.data() + k * kPlaneBytes, shown_.plane[k], kPlaneBytes);
  }
  frame.arrowVisible = arrowVisible_;
  frame.arrowX = arrowX_;
  frame.arrowY = arrowY_;
}

}  // namespace machine
