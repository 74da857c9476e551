#include "machine/sdl/key_map.h"

#include "core/cp437.h"

namespace machine {

namespace {

struct KeyEntry {
  SDL_Keycode sym;
  Key key;
};

constexpr KeyEntry kKeys[] = {
    {SDLK_RETURN, CharacterKey(13)},   {SDLK_KP_ENTER, CharacterKey(13)},
    {SDLK_BACKSPACE, CharacterKey(8)}, {SDLK_ESCAPE, CharacterKey(27)},
    {SDLK_TAB, CharacterKey(9)},       {SDLK_UP, ScanKey(72)},
    {SDLK_DOWN, ScanKey(80)},          {SDLK_LEFT, ScanKey(75)},
    {SDLK_RIGHT, ScanKey(77)},         {SDLK_HOME, ScanKey(71)},
    {SDLK_END, ScanKey(79)},           {SDLK_PAGEUP, ScanKey(73)},
    {SDLK_PAGEDOWN, ScanKey(81)},      {SDLK_INSERT, ScanKey(82)},
    {SDLK_DELETE, ScanKey(83)},        {SDLK_F1, ScanKey(59)},
    {SDLK_F2, ScanKey(60)},            {SDLK_F3, ScanKey(61)},
    {SDLK_F4, ScanKey(62)},            {SDLK_F5, ScanKey(63)},
    {SDLK_F6, ScanKey(64)},            {SDLK_F7, ScanKey(65)},
    {SDLK_F8, ScanKey(66)},            {SDLK_F9, ScanKey(67)},
    {SDLK_F10, ScanKey(68)},           {SDLK_F11, ScanKey(133)},
    {SDLK_F12, ScanKey(134)},
};

// With Num Lock off the keypad is a second set of cursor keys; with it on, its digits arrive
// as text.
constexpr KeyEntry kKeypadCursorKeys[] = {
    {SDLK_KP_7, ScanKey(71)}, {SDLK_KP_8, ScanKey(72)}, {SDLK_KP_9, ScanKey(73)},
    {SDLK_KP_4, ScanKey(75)}, {SDLK_KP_6, ScanKey(77)}, {SDLK_KP_1, ScanKey(79)},
    {SDLK_KP_2, ScanKey(80)}, {SDLK_KP_3, ScanKey(81)}, {SDLK_KP_0, ScanKey(82)},
    {SDLK_KP_PERIOD, ScanKey(83)},
};

// The next character of UTF-8 text starting at `at`, moving `at` past it; -1 for a byte that
// starts no well-formed character (it is skipped alone).
char32_t NextCharacter(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at++);
  int more = 0;
  char32_t c = 0;
  if (lead < 0x80) return lead;
  if (lead >= 0xC2 && lead < 0xE0) {
    more = 1, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    more = 2, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    more = 3, c = lead & 0x07;
  } else {
    return static_cast<char32_t>(-1);
  }
  if (text.size() - at < static_cast<size_t>(more)) return static_cast<char32_t>(-1);
  for (int k = 0; k < more; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return static_cast<char32_t>(-1);
  }
  for (int k = 0; k < more; ++k) c = (c << 6) | (byte(at++) & 0x3F);
  constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  return c < kShortest[more] ? static_cast<char32_t>(-1) : c;
}

}  // namespace

std::optional<Key> KeyFromKeyPress(const SDL_Keysym& key) {
  for (const KeyEntry& entry : kKeys) {
    if (entry.sym == key.sym) return entry.key;
  }
  if ((key.mod & KMOD_NUM) == 0) {
    for (const KeyEntry& entry : kKeypadCursorKeys) {
      if (entry.sym == key.sym) return entry.key;
    }
  }
  return std::nullopt;
}

std::vector<Key> KeysFromText(std::string_view utf8) {
  std::vector<Key> keys;
  size_t at = 0;
  while (at < utf8.size()) {
    const char32_t c = NextCharacter(utf8, at);
    if (c == static_cast<char32_t>(-1) || c == 0) continue;
    const int code = core::Cp437FromUnicode(c);
    // Code 0 never stands for a character: it marks a key without one.
    if (code > 0) keys.push_back(CharacterKey(static_cast<uint8_t>(code)));
  }
  return keys;
}

}  // namespace machine
