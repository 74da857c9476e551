#pragma once
// The pointer without a mouse: the arrow keys and the keypad move it, a step of one picture
// pixel at a press, then, held a moment, gliding ever faster; two keys stand for the buttons.
// While the program reads text (it polled the keys in one of the last two passes: the title's
// "press a key", a name, the text tool's message) every key types as it always did.
#include <array>
#include <cstdint>

namespace machine {

enum class PointerKey : uint8_t {
  kLeft,
  kRight,
  kUp,
  kDown,
  kUpLeft,
  kUpRight,
  kDownLeft,
  kDownRight,
  kLeftButton,   // Space, keypad 5
  kRightButton,  // Backspace, keypad Enter
};
inline constexpr int kPointerKeyCount = 10;

// Picture pixels to move the pointer by.
struct PointerStep {
  int dx = 0;
  int dy = 0;
  bool operator==(const PointerStep&) const = default;
};

class KeyboardPointer {
 public:
  // A held key glides after this long, first a pixel a tick, a pixel faster every
  // kTicksPerSpeedUp ticks up to kFastest: about a second and a half across the picture.
  static constexpr int64_t kGlideAfter = 250000;  // microseconds
  static constexpr int64_t kTick = 1000000 / 60;
  static constexpr int kTicksPerSpeedUp = 8;
  static constexpr int kFastest = 6;

  explicit KeyboardPointer(bool on) : on_(on) {}

  // A pass slot begins; `keyPolls` counts the program's key polls so far.
  void PassBegins(int64_t keyPolls) {
    passesWithPoll_ = ((passesWithPoll_ << 1) | (keyPolls != polls_ ? 1 : 0)) & 3;
    polls_ = keyPolls;
  }
  bool ReadingText() const { return passesWithPoll_ != 0; }

  // A press of the key (not a repeat) at `now`: whether the pointer takes it. Keys it does not
  // take go on as typed keys.
  bool Press(PointerKey key, int64_t now);
  // The key's release: taken when its press was.
  bool Release(PointerKey key);
  // Whether the key is down and was taken (its repeats and typed text go nowhere); two keys
  // may stand for one (Space and keypad 5), and it is down while either is.
  bool Holds(PointerKey key) const { return taken_[Index(key)] > 0; }
  bool HoldsAny() const;

  // How far the pointer has moved since the last call.
  PointerStep TakeStep(int64_t now);

  // Pixels a key held for `held` microseconds has glided, its first step not counted.
  static int64_t GlideDistance(int64_t held);

 private:
  static int Index(PointerKey key) { return static_cast<int>(key); }
  static PointerStep Direction(PointerKey key);
  PointerStep HeldDirection() const;

  bool on_;
  int64_t polls_ = 0;
  int passesWithPoll_ = 0;                         // bit 0: the last pass, bit 1: the one before
  std::array<uint8_t, kPointerKeyCount> taken_{};  // keys down for each, taken
  PointerStep pending_;                            // the first steps of presses not yet taken
  int64_t glideSince_ = 0;
  int64_t glided_ = 0;
};

}  // namespace machine
