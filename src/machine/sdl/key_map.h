#pragma once
// What the host's key presses and typed text become in the PC's type-ahead buffer. Typed
// characters come only from text input (so every layout types what its keys show), every
// other key only from key presses, so one press never gives two keys.
#include <SDL_keyboard.h>

#include <optional>
#include <string_view>
#include <vector>

#include "machine/key_buffer.h"

namespace machine {

// The key a press gives when it types no text: Enter, Backspace, Esc and Tab as their
// character codes, cursor and function keys as code 0 and their scan code. Nothing for the
// rest: printable keys (their text comes separately), modifiers, and Ctrl combinations, which
// type no text and which the program has no use for.
std::optional<Key> KeyFromKeyPress(const SDL_Keysym& key);

// The PC characters of typed text in UTF-8, one key each; a character the PC set lacks is
// dropped.
std::vector<Key> KeysFromText(std::string_view utf8);

}  // namespace machine
