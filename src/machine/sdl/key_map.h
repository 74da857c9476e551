#pragma once
// What the host's key presses and typed text become in the PC's type-ahead buffer. Typed
// characters come only from text input (so every layout types what its keys show), every
// other key only from key presses, so one press never gives two keys.
#include <SDL_keyboard.h>

#include <optional>
#include <string_view>
#include <vector>

#include "machine/host/keyboard_pointer.h"
#include "machine/pc/key_buffer.h"

namespace machine {

// The key a press gives when it types no text: Enter, Backspace, Esc and Tab as their
// character codes, cursor and function keys as code 0 and their scan code. Nothing for the
// rest: printable keys (their text comes separately), modifiers, and Ctrl combinations, which
// type no text and which the program has no use for.
std::optional<Key> KeyFromKeyPress(const SDL_Keysym& key);

// The PC characters of typed text in UTF-8, one key each; a character the PC set lacks is
// dropped.
std::vector<Key> KeysFromText(std::string_view utf8);

// The keyboard pointer's key a key is, whatever Num Lock says: the arrows and the keypad's
// digits move, Space and keypad 5 are the left button, Backspace and keypad Enter the right.
std::optional<PointerKey> PointerKeyOf(const SDL_Keysym& key);
// Whether typed text is what Space or a keypad digit types.
bool IsPointerKeyText(std::string_view utf8);

// Whether a key is the Z of Ctrl+Z: the key that types z where the layout has one (AZERTY,
// QWERTZ and Dvorak alike), the key in Z's place where it has none (Cyrillic, Greek).
bool IsUndoLetter(const SDL_Keysym& key, bool layoutHasZ);

// Ctrl+Z held stands for the middle button, which the pointer driver reads as both buttons:
// undo for a hand that cannot press two at once. It begins when Z goes down with either Ctrl
// held and ends when Z or that Ctrl comes up. Its Z types nothing, repeats included, until it
// comes up.
class CtrlZ {
 public:
  // A key press; says whether it began Ctrl+Z and must go no further. (Its repeats give no
  // key press of their own, and their text is swallowed.)
  bool KeyDown(const SDL_Keysym& key, bool repeat);
  void KeyUp(const SDL_Keysym& key);
  bool Held() const { return held_; }
  // Text arriving while the Z is down is that key's own.
  bool SwallowsText() const { return zKey_ != SDL_SCANCODE_UNKNOWN; }

 private:
  SDL_Scancode zKey_ = SDL_SCANCODE_UNKNOWN;  // the Z that began it, while down
  bool held_ = false;                         // and a Ctrl still down with it
};

}  // namespace machine
