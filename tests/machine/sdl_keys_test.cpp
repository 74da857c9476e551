// Host key presses and typed text as PC keys, and the way from SDL's events to PollKey.
#if __has_include(<SDL.h>)
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "display/display.h"
#include "input/input.h"
#include "machine/headless/headless_machine.h"
#include "machine/sdl/key_map.h"
#include "machine/sdl/sdl_machine.h"

namespace {

using machine::CharacterKey;
using machine::Key;
using machine::ScanKey;

SDL_Keysym Keysym(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.sym = sym;
  key.mod = mod;
  return key;
}

TEST(KeyMapTest, KeyPressesWithoutTextBecomeCharacterCodesOrScanCodes) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    Key key;
  };
  const Case cases[] = {
      {SDLK_RETURN, KMOD_NONE, CharacterKey(13)},  {SDLK_KP_ENTER, KMOD_NONE, CharacterKey(13)},
      {SDLK_BACKSPACE, KMOD_NONE, CharacterKey(8)}, {SDLK_ESCAPE, KMOD_NONE, CharacterKey(27)},
      {SDLK_TAB, KMOD_NONE, CharacterKey(9)},      {SDLK_UP, KMOD_NONE, ScanKey(72)},
      {SDLK_DOWN, KMOD_NONE, ScanKey(80)},         {SDLK_LEFT, KMOD_NONE, ScanKey(75)},
      {SDLK_RIGHT, KMOD_NONE, ScanKey(77)},        {SDLK_HOME, KMOD_NONE, ScanKey(71)},
      {SDLK_END, KMOD_NONE, ScanKey(79)},          {SDLK_PAGEUP, KMOD_NONE, ScanKey(73)},
      {SDLK_PAGEDOWN, KMOD_NONE, ScanKey(81)},     {SDLK_INSERT, KMOD_NONE, ScanKey(82)},
      {SDLK_DELETE, KMOD_NONE, ScanKey(83)},       {SDLK_F1, KMOD_NONE, ScanKey(59)},
      {SDLK_F5, KMOD_NONE, ScanKey(63)},           {SDLK_F10, KMOD_NONE, ScanKey(68)},
      {SDLK_F12, KMOD_NONE, ScanKey(134)},         {SDLK_UP, KMOD_SHIFT, ScanKey(72)},
      {SDLK_KP_8, KMOD_NONE, ScanKey(72)},  // the keypad without Num Lock: cursor keys
      {SDLK_KP_1, KMOD_NONE, ScanKey(79)},         {SDLK_KP_PERIOD, KMOD_NONE, ScanKey(83)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(machine::KeyFromKeyPress(Keysym(c.sym, c.mod)), c.key) << SDL_GetKeyName(c.sym);
  }
  for (int f = 0; f < 10; ++f) {
    EXPECT_EQ(machine::KeyFromKeyPress(Keysym(SDLK_F1 + f)), ScanKey(59 + f)) << "F" << f + 1;
  }
}

TEST(KeyMapTest, KeysThatTypeTextOrNothingGiveNoKeyPress) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
  };
  const Case cases[] = {
      {SDLK_a, KMOD_NONE},      {SDLK_a, KMOD_SHIFT},     {SDLK_a, KMOD_LCTRL},
      {SDLK_SPACE, KMOD_NONE},  {SDLK_1, KMOD_NONE},      {SDLK_LSHIFT, KMOD_SHIFT},
      {SDLK_LCTRL, KMOD_LCTRL}, {SDLK_CAPSLOCK, KMOD_NONE}, {SDLK_KP_8, KMOD_NUM},
      {SDLK_KP_PLUS, KMOD_NONE}, {SDLK_MINUS, KMOD_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(machine::KeyFromKeyPress(Keysym(c.sym, c.mod)), std::nullopt)
        << SDL_GetKeyName(c.sym) << " mod " << c.mod;
  }
}

TEST(KeyMapTest, TypedTextBecomesThePcCharacterSetAndDropsWhatItLacks) {
  struct Case {
    const char* utf8;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"a", {CharacterKey('a')}},
      {"A", {CharacterKey('A')}},
      {" ", {CharacterKey(' ')}},
      {"~", {CharacterKey('~')}},
      {"\xC3\xA9", {CharacterKey(0x82)}},          // e acute
      {"\xC3\x9F", {CharacterKey(0xE1)}},          // sharp s
      {"\xC2\xA3", {CharacterKey(0x9C)}},          // pound sign
      {"\xE2\x96\x91", {CharacterKey(0xB0)}},      // light shade
      {"\xE2\x82\xAC", {}},                        // euro sign: not in the set
      {"\xF0\x9F\x98\x80", {}},                    // an emoji
      {"a\xE2\x82\xAC" "b", {CharacterKey('a'), CharacterKey('b')}},
      {"\xC3", {}},                                // cut short
      {"\xC0\x81", {}},                            // overlong
      {"\xE0\x81\x81", {}},                        // overlong 'A'
  };
  for (const Case& c : cases) EXPECT_EQ(machine::KeysFromText(c.utf8), c.keys) << c.utf8;
}

// The real window machine on SDL's window-less driver, installed as the program's host.
class SdlKeyEventsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void SetUp() override {
    auto owned = std::make_unique<machine::SdlMachine>();
    sdl = owned.get();
    machine::Install(std::move(owned));
    display::Reset();
    display::ChooseScreenPages();  // the pointer speaks in pixels of the graphics mode
    input::Reset();
  }
  void TearDown() override {
    machine::Install(std::make_unique<machine::HeadlessMachine>());
    input::Reset();
  }

  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  // A key press as SDL reports it: the press, and the text it types if any.
  static void Press(SDL_Keycode sym, const char* text = nullptr, Uint16 mod = KMOD_NONE) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym = Keysym(sym, mod);
    Push(down);
    if (text) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      std::strncpy(typed.text.text, text, sizeof typed.text.text - 1);
      Push(typed);
    }
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    Push(up);
  }

  machine::SdlMachine* sdl = nullptr;
};

TEST_F(SdlKeyEventsTest, EachKeyPressGivesExactlyOneKey) {
  struct Case {
    SDL_Keycode sym;
    const char* text;
    Uint16 mod;
    std::string key;
  };
  const Case cases[] = {
      {SDLK_a, "a", KMOD_NONE, "a"},
      {SDLK_a, "A", KMOD_SHIFT, "A"},
      {SDLK_SPACE, " ", KMOD_NONE, " "},
      {SDLK_e, "\xC3\xA9", KMOD_NONE, "\x82"},  // a layout that types e acute on that key
      {SDLK_RETURN, nullptr, KMOD_NONE, "\r"},
      {SDLK_BACKSPACE, nullptr, KMOD_NONE, "\b"},
      {SDLK_UP, nullptr, KMOD_NONE, std::string{'\0', 72}},
      {SDLK_F1, nullptr, KMOD_NONE, std::string{'\0', 59}},
  };
  for (const Case& c : cases) {
    Press(c.sym, c.text, c.mod);
    EXPECT_EQ(input::PollKey(), c.key) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(input::PollKey(), "") << SDL_GetKeyName(c.sym);
  }
}

TEST_F(SdlKeyEventsTest, TheFullScreenKeysNeverReachTheBuffer) {
  Press(SDLK_F11);
  Press(SDLK_RETURN, nullptr, KMOD_LALT);
  Press(SDLK_RETURN, nullptr, KMOD_LALT);
  Press(SDLK_F11);
  EXPECT_EQ(input::PollKey(), "");
  EXPECT_EQ(input::PollKey(), "");
}

TEST_F(SdlKeyEventsTest, KeysTypedBetweenPollsWaitInOrderAndTheSixteenthIsLost) {
  for (char c = 'a'; c <= 'p'; ++c) {
    const char text[2] = {c, 0};
    Press(SDLK_a + (c - 'a'), text);
  }
  std::string polled;
  for (std::string key; !(key = input::PollKey()).empty();) polled += key;
  EXPECT_EQ(polled, "abcdefghijklmno");
}

TEST_F(SdlKeyEventsTest, ThePointerIsAlwaysThereAndReadsInScreenPixels) {
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resized.window.data1 = 640;
  resized.window.data2 = 480;
  Push(resized);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 321;  // window pixels 320-321 fall on picture pixel 160
  press.button.y = 241;  // rows 240-242 on picture row 100
  Push(press);
  input::ShowPointer();
  const input::PointerReading r = input::ReadPointer();
  EXPECT_TRUE(input::State().driverPresent);
  EXPECT_EQ(r.x, 160);
  EXPECT_EQ(r.y, 100);
  EXPECT_EQ(r.left, -1);
  EXPECT_EQ(r.right, 0);
  EXPECT_EQ(sdl->Driver().Visibility(), 0);
}

}  // namespace
#endif
