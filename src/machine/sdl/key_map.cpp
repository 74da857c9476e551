/*
 * Turns SDL key symbols and UTF-8 text into keys for the PC's buffer, and follows Ctrl+Z as a
 * state that lasts over several events. Presses are looked up in tables by symbol and give nothing
 * when no row matches; text is decoded one character at a time and mapped to code page 437.
 * SdlMachine offers a press to CtrlZ first and looks it up only when CtrlZ declines it. CtrlZ
 * alone keeps state between calls.
 */
#include "machine/sdl/key_map.h"

#include "core/cp437.h"
#include "machine/pc/named_keys.h"

namespace machine {

namespace {

struct KeyEntry {
  SDL_Keycode sym;
  Key key;
};

// SdlMachine takes F11 and Alt+Enter for full screen before this table is asked, so those presses
// do not reach their rows here.
constexpr KeyEntry kKeys[] = {
    {SDLK_RETURN, NamedKey("Enter")},       {SDLK_KP_ENTER, NamedKey("Enter")},
    {SDLK_BACKSPACE, NamedKey("Backspace")}, {SDLK_ESCAPE, NamedKey("Esc")},
    {SDLK_TAB, NamedKey("Tab")},            {SDLK_UP, NamedKey("Up")},
    {SDLK_DOWN, NamedKey("Down")},          {SDLK_LEFT, NamedKey("Left")},
    {SDLK_RIGHT, NamedKey("Right")},        {SDLK_HOME, NamedKey("Home")},
    {SDLK_END, NamedKey("End")},            {SDLK_PAGEUP, NamedKey("PgUp")},
    {SDLK_PAGEDOWN, NamedKey("PgDn")},      {SDLK_INSERT, NamedKey("Ins")},
    {SDLK_DELETE, NamedKey("Del")},         {SDLK_F1, NamedKey("F1")},
    {SDLK_F2, NamedKey("F2")},              {SDLK_F3, NamedKey("F3")},
    {SDLK_F4, NamedKey("F4")},              {SDLK_F5, NamedKey("F5")},
    {SDLK_F6, NamedKey("F6")},              {SDLK_F7, NamedKey("F7")},
    {SDLK_F8, NamedKey("F8")},              {SDLK_F9, NamedKey("F9")},
    {SDLK_F10, NamedKey("F10")},            {SDLK_F11, NamedKey("F11")},
    {SDLK_F12, NamedKey("F12")},
};

// With Num Lock off the keypad is a second set of cursor keys; with it on, its digits arrive
// as text.
constexpr KeyEntry kKeypadCursorKeys[] = {
    {SDLK_KP_7, NamedKey("Home")}, {SDLK_KP_8, NamedKey("Up")},     {SDLK_KP_9, NamedKey("PgUp")},
    {SDLK_KP_4, NamedKey("Left")}, {SDLK_KP_6, NamedKey("Right")},  {SDLK_KP_1, NamedKey("End")},
    {SDLK_KP_2, NamedKey("Down")}, {SDLK_KP_3, NamedKey("PgDn")},   {SDLK_KP_0, NamedKey("Ins")},
    {SDLK_KP_PERIOD, NamedKey("Del")},
};

// The next character of UTF-8 text starting at `at`, moving `at` past it; -1 for a byte that
// starts no well-formed character (it is skipped alone).
char32_t NextCharacter(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at++);
  int more = 0;
  char32_t c = 0;
  if (lead < 0x80) return lead;
  // 0xC0 and 0xC1 are left out because they could only start an overlong form of an ASCII
  // character.
  if (lead >= 0xC2 && lead < 0xE0) {
    more = 1, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    more = 2, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    more = 3, c = lead & 0x07;
  } else {
    return static_cast<char32_t>(-1);
  }
  // `at` already stands past the lead byte, so this counts only the bytes left for the
  // continuation.
  if (text.size() - at < static_cast<size_t>(more)) return static_cast<char32_t>(-1);
  // Every continuation byte is checked before any is consumed: after E2 41 the lead alone is
  // dropped and 41 is read next as the letter A.
  for (int k = 0; k < more; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return static_cast<char32_t>(-1);
  }
  // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
  for (int k = 0; k < more; ++k) c = (c << 6) | (byte(at++) & 0x3F);
  // The smallest value that needs each length, indexed by `more`; E0 80 80 decodes to 0, below
  // 0x800, and is refused as overlong.
  constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  return c < kShortest[more] ? static_cast<char32_t>(-1) : c;
}

}  // namespace

std::optional<Key> KeyFromKeyPress(const SDL_Keysym& key) {
  for (const KeyEntry& entry : kKeys) {
    if (entry.sym == key.sym) return entry.key;
  }
  // With Num Lock on, the keypad's digits must give nothing here, or one press would enter both a
  // cursor key and a digit.
  if ((key.mod & KMOD_NUM) == 0) {
    for (const KeyEntry& entry : kKeypadCursorKeys) {
      if (entry.sym == key.sym) return entry.key;
    }
  }
  return std::nullopt;
}

std::optional<PointerKey> PointerKeyOf(const SDL_Keysym& key) {
  struct Entry {
    SDL_Keycode sym;
    PointerKey key;
  };
  static constexpr Entry kPointerKeys[] = {
      {SDLK_LEFT, PointerKey::kLeft},          {SDLK_KP_4, PointerKey::kLeft},
      {SDLK_RIGHT, PointerKey::kRight},        {SDLK_KP_6, PointerKey::kRight},
      {SDLK_UP, PointerKey::kUp},              {SDLK_KP_8, PointerKey::kUp},
      {SDLK_DOWN, PointerKey::kDown},          {SDLK_KP_2, PointerKey::kDown},
      {SDLK_KP_7, PointerKey::kUpLeft},        {SDLK_KP_9, PointerKey::kUpRight},
      {SDLK_KP_1, PointerKey::kDownLeft},      {SDLK_KP_3, PointerKey::kDownRight},
      {SDLK_SPACE, PointerKey::kLeftButton},   {SDLK_KP_5, PointerKey::kLeftButton},
      {SDLK_BACKSPACE, PointerKey::kRightButton}, {SDLK_KP_ENTER, PointerKey::kRightButton},
  };
  for (const Entry& entry : kPointerKeys) {
    if (entry.sym == key.sym) return entry.key;
  }
  return std::nullopt;
}

// Zero is left out because keypad 0 has no row among the pointer keys. A digit from the main row
// matches too, since text does not tell which key typed it.
bool IsPointerKeyText(std::string_view utf8) {
  return utf8.size() == 1 && (utf8[0] == ' ' || (utf8[0] >= '1' && utf8[0] <= '9'));
}

bool IsUndoLetter(const SDL_Keysym& key, bool layoutHasZ) {
  return key.sym == SDLK_z || (!layoutHasZ && key.scancode == SDL_SCANCODE_Z);
}

bool CtrlZ::KeyDown(const SDL_Keysym& key, bool repeat) {
  // Without its scan code the key's release could not be told.
  if (repeat || (key.mod & KMOD_CTRL) == 0 || key.scancode == SDL_SCANCODE_UNKNOWN) return false;
  // SDL finds no scan code for z when the layout has no such key; only then does the key's place
  // decide.
  if (!IsUndoLetter(key, SDL_GetScancodeFromKey(SDLK_z) != SDL_SCANCODE_UNKNOWN)) return false;
  // Kept apart from held_: if Ctrl comes up first, held_ ends but the Z's text is still swallowed
  // until this scan code is released.
  zKey_ = key.scancode;
  held_ = true;
  return true;
}

void CtrlZ::KeyUp(const SDL_Keysym& key) {
  // An unknown scan code means no Z is down, so a release that carries none must not match it.
  if (zKey_ != SDL_SCANCODE_UNKNOWN && key.scancode == zKey_) {
    zKey_ = SDL_SCANCODE_UNKNOWN;
    held_ = false;
  }
  // The other Ctrl may still be down; whether the released one still shows in the modifier
  // state is left out of it.
  if (key.sym == SDLK_LCTRL && (key.mod & KMOD_RCTRL) == 0) held_ = false;
  // With both Ctrl keys down, releasing one leaves held_ set, as the other still shows in the
  // modifiers.
  if (key.sym == SDLK_RCTRL && (key.mod & KMOD_LCTRL) == 0) held_ = false;
}

std::vector<Key> KeysFromText(std::string_view utf8) {
  std::vector<Key> keys;
  size_t at = 0;
  while (at < utf8.size()) {
    const char32_t c = NextCharacter(utf8, at);
    // A bad byte or a NUL gives no key. The loop still ends, because NextCharacter moves at least
    // one byte on each call.
    if (c == static_cast<char32_t>(-1) || c == 0) continue;
    const int code = core::Cp437FromUnicode(c);
    // Code 0 never stands for a character: it marks a key without one.
    if (code > 0) keys.push_back(CharacterKey(static_cast<uint8_t>(code)));
  }
  return keys;
}

}  // namespace machine
