#pragma once
// Two buttons pressed a little apart still come together: a first press of left or right, with
// neither down, waits up to the chord wait for the other. The other's press brings both at
// once (an undo in the tool loops); otherwise the first comes when its wait is over. A release
// of a press still waiting brings the press at once and keeps the release until the program has
// read the buttons, so a quick click is still seen. With no wait nothing is held.
#include <array>
#include <cstdint>

namespace machine {

// A button of the program's (0 left, 1 middle, 2 right) going down or up.
struct ButtonChange {
  int button = 0;
  bool down = false;
  bool operator==(const ButtonChange&) const = default;
};

// What one event does to the program's buttons, in order: at most a held press and its own.
struct ButtonChanges {
  std::array<ButtonChange, 4> change{};
  int count = 0;

  void Add(int button, bool down) {
    if (count < static_cast<int>(change.size())) change[count++] = {button, down};
  }
  const ButtonChange* begin() const { return change.data(); }
  const ButtonChange* end() const { return change.data() + count; }
};

class ChordWait {
 public:
  static constexpr int kLeft = 0;
  static constexpr int kRight = 2;

  explicit ChordWait(int64_t waitMicroseconds) : wait_(waitMicroseconds) {}

  // The button went down or up at `now`, as the program would have seen it without the wait.
  void Change(ButtonChange change, int64_t now, ButtonChanges& out);
  // At `now`: a press whose wait is over, and a release kept until the buttons were read.
  void Due(int64_t now, ButtonChanges& out);
  // The program has read the buttons: the releases kept until then may come.
  void ButtonsRead();
  // Whether a press is waiting.
  bool Waiting() const { return waiting_ >= 0; }

 private:
  static bool Chorded(int button) { return button == kLeft || button == kRight; }
  void Show(int button, bool down, ButtonChanges& out);

  int64_t wait_;
  int waiting_ = -1;  // the press held back, or -1
  int64_t since_ = 0;
  std::array<bool, 3> shown_{};     // the buttons as the program has them
  std::array<bool, 3> kept_{};      // a release kept until the next read
  std::array<bool, 3> readable_{};  // kept, and a read came since its press
};

}  // namespace machine
