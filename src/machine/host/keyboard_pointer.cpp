#include "machine/host/keyboard_pointer.h"

#include <algorithm>

namespace machine {

PointerStep KeyboardPointer::Direction(PointerKey key) {
  switch (key) {
    case PointerKey::kLeft:
      return {-1, 0};
    case PointerKey::kRight:
      return {1, 0};
    case PointerKey::kUp:
      return {0, -1};
    case PointerKey::kDown:
      return {0, 1};
    case PointerKey::kUpLeft:
      return {-1, -1};
    case PointerKey::kUpRight:
      return {1, -1};
    case PointerKey::kDownLeft:
      return {-1, 1};
    case PointerKey::kDownRight:
      return {1, 1};
    default:
      return {};
  }
}

PointerStep KeyboardPointer::HeldDirection() const {
  PointerStep d;
  for (int k = 0; k < kPointerKeyCount; ++k) {
    if (taken_[k] == 0) continue;
    const PointerStep one = Direction(static_cast<PointerKey>(k));
    d.dx += one.dx;
    d.dy += one.dy;
  }
  // Left and right held together cancel; Up with Right is a diagonal, not faster.
  return {std::clamp(d.dx, -1, 1), std::clamp(d.dy, -1, 1)};
}

bool KeyboardPointer::HoldsAny() const {
  return std::any_of(taken_.begin(), taken_.end(), [](uint8_t n) { return n > 0; });
}

bool KeyboardPointer::Press(PointerKey key, int64_t now) {
  if (!on_ || ReadingText()) return false;
  const PointerStep one = Direction(key);
  if (one != PointerStep{}) {
    // A glide starts with the first key of a hold; a key added to it only steers.
    if (HeldDirection() == PointerStep{}) {
      glideSince_ = now;
      glided_ = 0;
    }
    pending_.dx += one.dx;
    pending_.dy += one.dy;
  }
  ++taken_[Index(key)];
  return true;
}

bool KeyboardPointer::Release(PointerKey key) {
  if (taken_[Index(key)] == 0) return false;
  --taken_[Index(key)];
  return true;
}

int64_t KeyboardPointer::GlideDistance(int64_t held) {
  if (held < kGlideAfter) return 0;
  const int64_t ticks = (held - kGlideAfter) / kTick + 1;
  constexpr int kRamp = (kFastest - 1) * kTicksPerSpeedUp;
  int64_t distance = 0;
  for (int k = 0; k < kRamp && k < ticks; ++k) distance += 1 + k / kTicksPerSpeedUp;
  if (ticks > kRamp) distance += (ticks - kRamp) * kFastest;
  return distance;
}

PointerStep KeyboardPointer::TakeStep(int64_t now) {
  PointerStep step = pending_;
  pending_ = {};
  const PointerStep d = HeldDirection();
  if (d != PointerStep{}) {
    const int64_t distance = GlideDistance(now - glideSince_);
    // However long the wait between two looks, no step needs to cross more than the picture.
    const int moved = static_cast<int>(std::min<int64_t>(distance - glided_, 1024));
    step.dx += d.dx * moved;
    step.dy += d.dy * moved;
    glided_ = distance;
  }
  return step;
}

}  // namespace machine
