// The window's events through the hand's settings: the keys that move and click, click to drag
// with taps quicker than a read, and the chord wait on the wall clock.
#if __has_include(<SDL.h>)
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "display/display.h"
#include "input/input.h"
#include "machine/headless/headless_machine.h"
#include "machine/sdl/key_map.h"
#include "machine/sdl/sdl_machine.h"
#include "program/program.h"

namespace {

SDL_Keysym Keysym(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.sym = sym;
  key.scancode = SDL_GetScancodeFromKey(sym);
  key.mod = mod;
  return key;
}

TEST(PointerKeyMapTest, TheKeypadIsThePointersWhateverNumLockSaysAndItsNeighboursAreNot) {
  using machine::PointerKey;
  // Where it could go wrong: the keypad's digits type with Num Lock, its Enter is not Return's,
  // and Home is not keypad 7.
  const struct {
    SDL_Keycode sym;
    std::optional<PointerKey> key;
  } cases[] = {
      {SDLK_KP_7, PointerKey::kUpLeft},
      {SDLK_KP_5, PointerKey::kLeftButton},
      {SDLK_KP_ENTER, PointerKey::kRightButton},
      {SDLK_RETURN, std::nullopt},
      {SDLK_HOME, std::nullopt},
      {SDLK_a, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(machine::PointerKeyOf(Keysym(c.sym)), c.key) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(machine::PointerKeyOf(Keysym(c.sym, KMOD_NUM)), c.key) << SDL_GetKeyName(c.sym);
  }
}

class SdlHandsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void Start(const settings::Settings& chosen) {
    auto owned = std::make_unique<machine::SdlMachine>(chosen);
    sdl = owned.get();
    machine::Install(std::move(owned));
    program::ResetRun();
    display::ChooseScreenPages();
  }
  void TearDown() override {
    machine::Install(std::make_unique<machine::HeadlessMachine>());
    input::Reset();
  }

  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static void Key(Uint32 type, SDL_Keycode sym, const char* text = nullptr) {
    SDL_Event key{};
    key.type = type;
    key.key.keysym = Keysym(sym);
    Push(key);
    if (!text) return;
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strncpy(typed.text.text, text, sizeof typed.text.text - 1);
    Push(typed);
  }
  static void Mouse(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    Push(event);
  }

  machine::SdlMachine* sdl = nullptr;
};

TEST_F(SdlHandsTest, TheKeyboardClicksAndMovesButTypesWhileTextIsRead) {
  settings::Settings keyboard;
  keyboard.keyboard = true;
  Start(keyboard);
  const input::PointerReading at = input::ReadPointer();
  Key(SDL_KEYDOWN, SDLK_SPACE, " ");
  Key(SDL_KEYDOWN, SDLK_RIGHT);
  input::PointerReading r = input::ReadPointer();
  EXPECT_EQ(r.left, -1);
  EXPECT_EQ(r.x, at.x + 1);
  Key(SDL_KEYUP, SDLK_RIGHT);
  Key(SDL_KEYUP, SDLK_SPACE);
  Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  r = input::ReadPointer();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, -1);
  Key(SDL_KEYUP, SDLK_BACKSPACE);
  EXPECT_EQ(input::ReadPointer().right, 0);
  // Neither Space's text nor Backspace reached the buffer.
  EXPECT_EQ(sdl->Keys().Count(), 0);

  // A name being typed: the keys poll, and Space and Backspace type.
  EXPECT_EQ(input::PollKey(), "");
  Key(SDL_KEYDOWN, SDLK_SPACE, " ");
  Key(SDL_KEYUP, SDLK_SPACE);
  Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  Key(SDL_KEYUP, SDLK_BACKSPACE);
  EXPECT_EQ(input::PollKey(), " ");
  EXPECT_EQ(input::PollKey(), "\b");
  EXPECT_EQ(input::ReadPointer().left, 0);
}

TEST_F(SdlHandsTest, TwoTapsOnTheCanvasQuickerThanAReadHoldAndLetGoInTurn) {
  settings::Settings drag;
  drag.clickToDrag = true;
  Start(drag);
  sdl->SetOnCanvas(true);
  for (int tap = 0; tap < 2; ++tap) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  }
  // The second tap waits until the first one's hold has been read.
  EXPECT_EQ(input::ReadPointer().left, -1);
  EXPECT_EQ(input::ReadPointer().left, 0);
  // A tap that holds, then a right click: the right button alone.
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  EXPECT_EQ(input::ReadPointer().left, -1);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  const input::PointerReading r = input::ReadPointer();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, -1);
}

TEST_F(SdlHandsTest, ButtonsAFewMillisecondsApartComeTogether) {
  settings::Settings wait;
  wait.chordWaitMs = 80;
  Start(wait);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  EXPECT_EQ(input::ReadPointer().left, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  const input::PointerReading both = input::ReadPointer();
  EXPECT_EQ(both.left, -1);
  EXPECT_EQ(both.right, -1);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
  EXPECT_EQ(input::ReadPointer().left, 0);
  // Alone, the press comes once its wait is over.
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  const auto start = std::chrono::steady_clock::now();
  while (input::ReadPointer().left == 0 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(75));
  EXPECT_LT(waited, std::chrono::seconds(1));
}

}  // namespace
#endif
