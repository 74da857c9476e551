#include "machine/pc/pointer_driver.h"

#include <algorithm>

#include "machine/machine.h"

namespace machine {

void PointerDriver::Call(DriverRegisters& registers, Machine& host) {
  ++calls_;
  lastFunction_ = registers.ax;
  Follow(host);
  switch (registers.ax) {
    case kShowCursor:
      if (visibility_ < 0) ++visibility_;
      break;
    case kHideCursor:
      --visibility_;
      break;
    case kReadPosition:
      registers.bx = static_cast<int16_t>(buttons_);
      registers.cx = static_cast<int16_t>(x_);
      registers.dx = static_cast<int16_t>(y_);
      break;
    case kSetPosition:
      MoveTo(registers.cx, registers.dx);
      break;
    case kHorizontalRange:
      range_.xmin = std::min(registers.cx, registers.dx);
      range_.xmax = std::max(registers.cx, registers.dx);
      MoveTo(x_, y_);
      break;
    case kVerticalRange:
      range_.ymin = std::min(registers.cx, registers.dx);
      range_.ymax = std::max(registers.cx, registers.dx);
      MoveTo(x_, y_);
      break;
    default:
      break;
  }
  UpdateArrow(host);
}

void PointerDriver::Follow(Machine& host) {
  const HostPointer pointer = host.Pointer();
  buttons_ = (pointer.left ? 1 : 0) | (pointer.right ? 2 : 0) | (pointer.middle ? 4 : 0);
  // Pressing two buttons at once is hard on a touchpad and for small hands: the middle button
  // (or what the host lets stand for it) reads as left and right too, so undo is one press.
  if (pointer.middle) buttons_ |= 3;
  // The host gives absolute positions; taking them up only when they change lets a range or
  // a set position stand until the hand moves.
  if (seen_ && seen_->x == pointer.x && seen_->y == pointer.y) return;
  seen_ = Seen{pointer.x, pointer.y};
  MoveTo(2 * pointer.x, pointer.y);
}

void PointerDriver::MoveTo(int x, int y) {
  x_ = std::clamp(x, range_.xmin, range_.xmax);
  y_ = std::clamp(y, range_.ymin, range_.ymax);
}

void PointerDriver::UpdateArrow(Machine& host) const {
  host.SetArrow(visibility_ == 0, x_ / 2, y_);
}

}  // namespace machine
