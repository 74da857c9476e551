#pragma once
// The hand as the program sees it, the same on every host: the mouse's buttons and the keys
// that stand for them, through click to drag and then the chord wait, and the pointer that the
// keys move. With nothing set, the mouse's buttons are the program's as they come.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "machine/host/button_latch.h"
#include "machine/host/button_reads.h"
#include "machine/host/chord_wait.h"
#include "machine/host/keyboard_pointer.h"
#include "machine/machine.h"
#include "settings/hand_settings.h"

namespace machine {

// Something the hand did: a mouse button (0 left, 1 middle, 2 right) or a pointer key went
// down or up.
struct HandEvent {
  bool isKey = false;
  int button = 0;
  PointerKey key = PointerKey::kLeft;
  bool down = false;

  static HandEvent Mouse(int button, bool down) { return {false, button, PointerKey::kLeft, down}; }
  static HandEvent Key(PointerKey key, bool down) { return {true, 0, key, down}; }
};

// The pointer for a look, and whether that look hands the buttons to the program: a position
// read by the driver, or a look from outside it.
struct HandPointer {
  HostPointer pointer;
  bool buttonsRead = false;
};

class Hands {
 public:
  // `onPress` is called with each press of a program button as it is taken.
  explicit Hands(const settings::HandSettings& chosen = {},
                 std::function<void(int button, int64_t now)> onPress = {});

  // The hand did something at `now`. Says false for a key the keyboard pointer does not take:
  // that one types as it always did.
  bool Take(const HandEvent& event, int64_t now);
  // The program button that taking the event now would release, if any.
  std::optional<int> Releases(const HandEvent& event, int64_t now) const;

  // Whether a tool loop runs (Machine::OnCanvas): only there does a click hold its button.
  // Leaving it lets go of a held one.
  void Latching(bool canvas, int64_t now);

  // A pass slot begins; `keyPolls` as the machine counts them.
  void PassBegins(int64_t keyPolls) { keys_.PassBegins(keyPolls); }
  // Whether a key the keyboard pointer took is down.
  bool KeyHeld() const { return keys_.HoldsAny(); }
  bool KeyHeld(PointerKey key) const { return keys_.Holds(key); }

  // The host's own pointer moved to (x, y), picture pixels: the pointer is there again, not
  // where the keys left it. Hosts say so before they hand on a button the move came with.
  void HostPointerMoved(int x, int y) {
    keyed_.reset();
    hostAt_ = Point{x, y};
  }

  // The pointer at `now` for a look by the driver: at the host's point (picture pixels) or
  // where the keys moved it from the driver's position, with the program's buttons.
  HandPointer Look(int hostX, int hostY, const PointerDriver& driver, int64_t now);

  // Whether click to drag holds the left button down.
  bool LatchHeld() const { return flow_.latch.Held(); }
  bool AnyButtonDown() const { return buttons_[0] || buttons_[1] || buttons_[2]; }

 private:
  struct Point {
    int x, y;
  };
  // The buttons from the hand to the program; a copy answers what an event would do.
  struct Flow {
    std::array<std::array<bool, 3>, 2> source{};  // the mouse's, the keys'
    ButtonLatch latch;
    ChordWait chord;
    void Change(int source, int button, bool down, int64_t now, ButtonChanges& out);
    void LetGoOfLatch(int64_t now, ButtonChanges& out);
  };
  static bool Take(Flow& flow, KeyboardPointer& keys, const HandEvent& event, int64_t now,
                   ButtonChanges& out);
  void Apply(const ButtonChanges& changes, int64_t now);

  Flow flow_;
  KeyboardPointer keys_;
  std::array<bool, 3> buttons_{};
  std::optional<Point> keyed_;  // where the keys put the pointer, until the host's moves
  // The host's pointer as last seen, and where the pointer was when a press began to wait: a
  // press that comes late is read there first, so a stroke starts where the hand pressed.
  Point hostAt_{0, 0};
  std::optional<Point> pressedAt_;
  bool showPressedAt_ = false;
  ButtonReads reads_;
  std::function<void(int, int64_t)> onPress_;
};

}  // namespace machine
