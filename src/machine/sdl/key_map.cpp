#include "machine/sdl/key_map.h"

#include "core/cp437.h"
#include "core/utf8.h"
#include "machine/pc/named_keys.h"

namespace machine {

namespace {

struct KeyEntry {
  SDL_Keycode sym;
  Key key;
};

// clang-format off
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
// clang-format on

// With Num Lock off the keypad is a second set of cursor keys; with it on, its digits arrive
// as text.
// clang-format off
constexpr KeyEntry kKeypadCursorKeys[] = {
    {SDLK_KP_7, NamedKey("Home")}, {SDLK_KP_8, NamedKey("Up")},     {SDLK_KP_9, NamedKey("PgUp")},
    {SDLK_KP_4, NamedKey("Left")}, {SDLK_KP_6, NamedKey("Right")},  {SDLK_KP_1, NamedKey("End")},
    {SDLK_KP_2, NamedKey("Down")}, {SDLK_KP_3, NamedKey("PgDn")},   {SDLK_KP_0, NamedKey("Ins")},
    {SDLK_KP_PERIOD, NamedKey("Del")},
};
// clang-format on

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
  // clang-format off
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
  // clang-format on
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
    // A byte that starts no well-formed character is passed over alone.
    const core::Utf8Character c = core::DecodeUtf8(utf8, at);
    at += c.length;
    if (!c.valid || c.code == 0) continue;
    const int code = core::Cp437FromUnicode(c.code);
    // Code 0 never stands for a character: it marks a key without one.
    if (code > 0) keys.push_back(CharacterKey(static_cast<uint8_t>(code)));
  }
  return keys;
}

}  // namespace machine
