// Host key presses and typed text as PC keys, and the way from SDL's events to PollKey.
#if __has_include(<SDL.h>)
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"
#include "input/input.h"
#include "machine/headless/headless_machine.h"
#include "machine/sdl/key_map.h"
#include "machine/sdl/sdl_machine.h"
#include "program/program.h"

namespace {

using machine::CharacterKey;
using machine::Key;
using machine::ScanKey;

// The scancode stays zero here, so these tests work on the keycode and modifiers alone. A test
// that depends on the key's place has to fill in the scancode itself.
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
  // A character key carries its character code, such as 13 for Return, and a scan key the PC scan
  // code, such as 72 for Up. Shift leaves Up at 72, and the keypad's 8 gives that same 72 while
  // Num Lock is off.
  const Case cases[] = {
      {SDLK_RETURN, KMOD_NONE, CharacterKey(13)},
      {SDLK_KP_ENTER, KMOD_NONE, CharacterKey(13)},
      {SDLK_BACKSPACE, KMOD_NONE, CharacterKey(8)},
      {SDLK_ESCAPE, KMOD_NONE, CharacterKey(27)},
      {SDLK_TAB, KMOD_NONE, CharacterKey(9)},
      {SDLK_UP, KMOD_NONE, ScanKey(72)},
      {SDLK_DOWN, KMOD_NONE, ScanKey(80)},
      {SDLK_LEFT, KMOD_NONE, ScanKey(75)},
      {SDLK_RIGHT, KMOD_NONE, ScanKey(77)},
      {SDLK_HOME, KMOD_NONE, ScanKey(71)},
      {SDLK_END, KMOD_NONE, ScanKey(79)},
      {SDLK_PAGEUP, KMOD_NONE, ScanKey(73)},
      {SDLK_PAGEDOWN, KMOD_NONE, ScanKey(81)},
      {SDLK_INSERT, KMOD_NONE, ScanKey(82)},
      {SDLK_DELETE, KMOD_NONE, ScanKey(83)},
      {SDLK_F1, KMOD_NONE, ScanKey(59)},
      {SDLK_F5, KMOD_NONE, ScanKey(63)},
      {SDLK_F10, KMOD_NONE, ScanKey(68)},
      {SDLK_F12, KMOD_NONE, ScanKey(134)},
      {SDLK_UP, KMOD_SHIFT, ScanKey(72)},
      {SDLK_KP_8, KMOD_NONE, ScanKey(72)},  // the keypad without Num Lock: cursor keys
      {SDLK_KP_1, KMOD_NONE, ScanKey(79)},
      {SDLK_KP_PERIOD, KMOD_NONE, ScanKey(83)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(machine::KeyFromKeyPress(Keysym(c.sym, c.mod)), c.key) << SDL_GetKeyName(c.sym);
  }
  // SDL numbers F1 to F10 in a row, as the scan codes do, so one offset serves both: f = 9 is F10
  // and 59 + 9 = 68. F12 breaks the run with 134 and is checked in the table only.
  for (int f = 0; f < 10; ++f) {
    EXPECT_EQ(machine::KeyFromKeyPress(Keysym(SDLK_F1 + f)), ScanKey(59 + f)) << "F" << f + 1;
  }
}

// A key that types is left to SDL's text event. If its press gave a key too, one stroke would
// count twice. Keypad 8 changes sides with Num Lock: nothing here with KMOD_NUM, scan code 72
// without it.
TEST(KeyMapTest, KeysThatTypeTextOrNothingGiveNoKeyPress) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
  };
  const Case cases[] = {
      {SDLK_a, KMOD_NONE},       {SDLK_a, KMOD_SHIFT},       {SDLK_a, KMOD_LCTRL},
      {SDLK_SPACE, KMOD_NONE},   {SDLK_1, KMOD_NONE},        {SDLK_LSHIFT, KMOD_SHIFT},
      {SDLK_LCTRL, KMOD_LCTRL},  {SDLK_CAPSLOCK, KMOD_NONE}, {SDLK_KP_8, KMOD_NUM},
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
  // A character outside the set vanishes but its neighbours stay, so a, euro, b gives a and b.
  // That literal is split because b is a hex digit and would be read as part of \xAC. Malformed
  // bytes give no key at all: E0 81 81 would decode to 0x41, the letter A, if overlong forms were
  // let through.
  const Case cases[] = {
      {"a", {CharacterKey('a')}},
      {"A", {CharacterKey('A')}},
      {" ", {CharacterKey(' ')}},
      {"~", {CharacterKey('~')}},
      {"\xC3\xA9", {CharacterKey(0x82)}},      // e acute
      {"\xC3\x9F", {CharacterKey(0xE1)}},      // sharp s
      {"\xC2\xA3", {CharacterKey(0x9C)}},      // pound sign
      {"\xE2\x96\x91", {CharacterKey(0xB0)}},  // light shade
      {"\xE2\x82\xAC", {}},                    // euro sign: not in the set
      {"\xF0\x9F\x98\x80", {}},                // an emoji
      {"a\xE2\x82\xAC"
       "b",
       {CharacterKey('a'), CharacterKey('b')}},
      {"\xC3", {}},          // cut short
      {"\xC0\x81", {}},      // overlong
      {"\xE0\x81\x81", {}},  // overlong 'A'
  };
  for (const Case& c : cases) EXPECT_EQ(machine::KeysFromText(c.utf8), c.keys) << c.utf8;
}

// With a z in the layout the keycode alone decides, so AZERTY's z counts although it sits at W's
// scancode. Without one the scancode decides, and Cyrillic ya counts because it sits at Z's.
TEST(KeyMapTest, TheUndoLetterIsTheZTheLayoutTypesOrWithoutOneTheKeyInItsPlace) {
  struct Case {
    const char* what;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    bool layoutHasZ;
    bool undo;
  };
  const Case cases[] = {
      {"QWERTY z", SDLK_z, SDL_SCANCODE_Z, true, true},
      {"AZERTY z, in W's place", SDLK_z, SDL_SCANCODE_W, true, true},
      {"AZERTY w, in Z's place", SDLK_w, SDL_SCANCODE_Z, true, false},
      {"QWERTZ y, in Z's place", SDLK_y, SDL_SCANCODE_Z, true, false},
      {"Cyrillic ya, in Z's place", 0x44F, SDL_SCANCODE_Z, false, true},
      {"Cyrillic che, in X's place", 0x447, SDL_SCANCODE_X, false, false},
  };
  for (const Case& c : cases) {
    // Ctrl is down in every case, so the outcome turns on the letter alone. Keysym leaves the
    // scancode empty, hence the assignment after it.
    SDL_Keysym key = Keysym(c.sym, KMOD_LCTRL);
    key.scancode = c.scancode;
    EXPECT_EQ(machine::IsUndoLetter(key, c.layoutHasZ), c.undo) << c.what;
  }
}

// The real window machine on SDL's window-less driver, installed as the program's host.
class SdlKeyEventsTest : public testing::Test {
 protected:
  // SDL reads this variable when its video starts, so it has to be set before the first SdlMachine
  // is made. The final 1 overrides a value already in the environment.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void SetUp() override {
    // The plain pointer is taken before the move, because owned is empty once Install has it.
    auto owned = std::make_unique<machine::SdlMachine>();
    sdl = owned.get();
    machine::Install(std::move(owned));
    program::ResetRun();
    display::ChooseScreenPages();  // the pointer speaks in pixels of the graphics mode
  }
  // The next test starts with a headless machine and fresh input state. The sdl pointer must not
  // be used after this.
  void TearDown() override {
    machine::Install(std::make_unique<machine::HeadlessMachine>());
    input::Reset();
  }

  // SDL copies the event, so handing it a local's address is fine. A failed assertion leaves only
  // this helper: the test is marked failed, but its remaining steps still run.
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
      // The event starts zeroed and the copy stops one byte short of the array, so the text always
      // ends in a zero.
      std::strncpy(typed.text.text, text, sizeof typed.text.text - 1);
      Push(typed);
    }
    // The release is a copy of the press, so both carry the same keysym and modifiers.
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    Push(up);
  }

  // A click as a touchpad tap gives it: the press and the release in one go.
  static void Click(Uint8 button) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = button;
    Push(press);
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    Push(release);
  }

  // Borrowed: ownership goes to machine::Install in SetUp.
  machine::SdlMachine* sdl = nullptr;
};

TEST_F(SdlKeyEventsTest, EachKeyPressGivesExactlyOneKey) {
  struct Case {
    SDL_Keycode sym;
    const char* text;
    Uint16 mod;
    // One byte for a character, or a zero byte and the scan code for other keys, so Up is {0, 72}.
    // It is a std::string because a plain C string would end at that zero.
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
    // The empty second poll shows that the press and its text did not both leave a key.
    EXPECT_EQ(input::PollKey(), "") << SDL_GetKeyName(c.sym);
  }
}

// Ctrl+Z as SDL reports it on X11 (seen under Xvfb with xdotool): no text while Ctrl is down,
// a repeat every few tens of milliseconds, and once Ctrl comes up the repeats type z again.
TEST_F(SdlKeyEventsTest, HeldCtrlZReadsAsBothButtonsAndTypesNothing) {
  // kRepeat is sent as another SDL_KEYDOWN with its repeat flag set, and kText always types z.
  enum Kind { kDown, kRepeat, kUp, kText, kMouseDown, kMouseUp };
  struct Event {
    Kind kind;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;  // or the mouse button
    Uint16 mod = KMOD_NONE;                        // after the event, as SDL gives it
  };
  struct Step {
    Event event;
    // -1 is a button held down, 0 one that is up.
    int16_t left, right;  // the buttons the program reads after it
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string typed;  // what reaches the buffer
  };
  // The names starting with bare are Z's events with Ctrl already up. zUp still carries KMOD_LCTRL
  // because Ctrl is down when Z is let go.
  const Event ctrl{kDown, SDL_SCANCODE_LCTRL, KMOD_LCTRL}, z{kDown, SDL_SCANCODE_Z, KMOD_LCTRL},
      zRepeat{kRepeat, SDL_SCANCODE_Z, KMOD_LCTRL}, zUp{kUp, SDL_SCANCODE_Z, KMOD_LCTRL},
      ctrlUp{kUp, SDL_SCANCODE_LCTRL}, text{kText}, bareZ{kDown, SDL_SCANCODE_Z},
      bareRepeat{kRepeat, SDL_SCANCODE_Z}, bareZUp{kUp, SDL_SCANCODE_Z};
  // In the second case the buttons drop as soon as Ctrl comes up, and both repeated texts are
  // thrown away because Z has not been released since the undo. After bareZUp a fresh press types,
  // so exactly one z arrives. The middle button already reads as both buttons, so letting go of Z
  // must leave both at -1, while with the left button held only the right one drops.
  const Case cases[] = {
      {"Z let go first",
       {{ctrl, 0, 0},
        {z, -1, -1},
        {zRepeat, -1, -1},
        {zRepeat, -1, -1},
        {zUp, 0, 0},
        {ctrlUp, 0, 0}},
       ""},
      {"Ctrl let go first: Z's repeats still type nothing",
       {{ctrl, 0, 0},
        {z, -1, -1},
        {ctrlUp, 0, 0},
        {bareRepeat, 0, 0},
        {text, 0, 0},
        {bareRepeat, 0, 0},
        {text, 0, 0},
        {bareZUp, 0, 0},
        {bareZ, 0, 0},
        {text, 0, 0},
        {bareZUp, 0, 0}},
       "z"},
      {"text for the Z, were any sent, is its own",
       {{ctrl, 0, 0}, {z, -1, -1}, {text, -1, -1}, {zUp, 0, 0}},
       ""},
      {"the right Ctrl, and one Ctrl of two let go",
       {{{kDown, SDL_SCANCODE_LCTRL, KMOD_LCTRL}, 0, 0},
        {{kDown, SDL_SCANCODE_RCTRL, KMOD_CTRL}, 0, 0},
        {{kDown, SDL_SCANCODE_Z, KMOD_CTRL}, -1, -1},
        {{kUp, SDL_SCANCODE_LCTRL, KMOD_RCTRL}, -1, -1},
        {{kUp, SDL_SCANCODE_RCTRL}, 0, 0},
        {bareZUp, 0, 0}},
       ""},
      {"Z first, then Ctrl: no undo",
       {{bareZ, 0, 0}, {text, 0, 0}, {ctrl, 0, 0}, {zRepeat, 0, 0}, {zUp, 0, 0}},
       "z"},
      {"with the left button held",
       {{{kMouseDown, SDL_Scancode(SDL_BUTTON_LEFT)}, -1, 0},
        {ctrl, -1, 0},
        {z, -1, -1},
        {zUp, -1, 0},
        {{kMouseUp, SDL_Scancode(SDL_BUTTON_LEFT)}, 0, 0}},
       ""},
      {"with the middle button held",
       {{{kMouseDown, SDL_Scancode(SDL_BUTTON_MIDDLE)}, -1, -1},
        {ctrl, -1, -1},
        {z, -1, -1},
        {zUp, -1, -1},
        {{kMouseUp, SDL_Scancode(SDL_BUTTON_MIDDLE)}, 0, 0},
        {ctrlUp, 0, 0}},
       ""},
  };
  // All cases run on one machine, so each ends with Z and the mouse buttons up. A key left down
  // would carry over into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Event& e = c.steps[i].event;
      SDL_Event event{};
      if (e.kind == kText) {
        event.type = SDL_TEXTINPUT;
        std::strcpy(event.text.text, "z");
      } else if (e.kind == kMouseDown || e.kind == kMouseUp) {
        event.type = e.kind == kMouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        // Mouse steps keep their button number in the scancode field.
        event.button.button = static_cast<Uint8>(e.scancode);
      } else {
        event.type = e.kind == kUp ? SDL_KEYUP : SDL_KEYDOWN;
        event.key.repeat = e.kind == kRepeat;
        event.key.keysym.scancode = e.scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(e.scancode);
        event.key.keysym.mod = e.mod;
      }
      Push(event);
      // Reading after every event ties each expectation to a single step and leaves no press and
      // release waiting together.
      const input::PointerReading r = input::ReadPointer();
      EXPECT_EQ(r.left, c.steps[i].left) << "step " << i;
      EXPECT_EQ(r.right, c.steps[i].right) << "step " << i;
    }
    std::string typed;
    // An empty string means no key is left. The keys are gathered only after the last step, so the
    // pointer reads must not lose them.
    for (std::string key; !(key = input::PollKey()).empty();) typed += key;
    EXPECT_EQ(typed, c.typed);
  }
}

// A touchpad tap, or xdotool's click, brings the press and the release in one go; the title
// polls a key between its pointer reads, and a hidden or shown arrow is no read of the buttons.
TEST_F(SdlKeyEventsTest, AClickQuickerThanAReadIsStillSeenPressed) {
  enum Between { kNothing, kKeyPolls, kArrowCalls };
  // Three buttons under three kinds of interruption make nine runs, each starting from buttons
  // that the run before left up.
  for (const Between between : {kNothing, kKeyPolls, kArrowCalls}) {
    for (const Uint8 button :
         {Uint8{SDL_BUTTON_LEFT}, Uint8{SDL_BUTTON_RIGHT}, Uint8{SDL_BUTTON_MIDDLE}}) {
      SCOPED_TRACE(testing::Message()
                   << "button " << static_cast<int>(button) << ", between " << between);
      Click(button);
      // Both halves of the click are already queued here. These calls must neither return a key
      // nor use up the press before the first pointer read.
      for (int i = 0; i < 3; ++i) {
        if (between == kKeyPolls) {
          EXPECT_EQ(input::PollKey(), "");
        }
        if (between == kArrowCalls) {
          input::HidePointer();
          input::ShowPointer();
        }
      }
      const input::PointerReading first = input::ReadPointer();
      // The middle button counts as both, so left is 0 only for a right click and right is 0 only
      // for a left click.
      EXPECT_EQ(first.left, button == SDL_BUTTON_RIGHT ? 0 : -1);
      EXPECT_EQ(first.right, button == SDL_BUTTON_LEFT ? 0 : -1);
      // The release held back by the first read arrives with the second.
      const input::PointerReading second = input::ReadPointer();
      EXPECT_EQ(second.left, 0);
      EXPECT_EQ(second.right, 0);
    }
  }
  // Ctrl+Z tapped between two reads is one undo as well.
  const struct {
    Uint32 type;
    SDL_Scancode key;
    Uint16 mod;
  } tap[] = {{SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL},
             {SDL_KEYDOWN, SDL_SCANCODE_Z, KMOD_LCTRL},
             {SDL_KEYUP, SDL_SCANCODE_Z, KMOD_LCTRL},
             {SDL_KEYUP, SDL_SCANCODE_LCTRL, KMOD_NONE}};
  // All four events are queued before any read, so the first read must still show both buttons
  // down and the next one shows them let go.
  for (const auto& t : tap) {
    SDL_Event event{};
    event.type = t.type;
    event.key.keysym.scancode = t.key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(t.key);
    event.key.keysym.mod = t.mod;
    Push(event);
  }
  const input::PointerReading undo = input::ReadPointer();
  EXPECT_EQ(undo.left, -1);
  EXPECT_EQ(undo.right, -1);
  EXPECT_EQ(input::ReadPointer().right, 0);
  EXPECT_EQ(input::PollKey(), "");
}

// A loop that reads only keys (a name being typed) never reads the click: what was typed after
// it still comes, a little late.
TEST_F(SdlKeyEventsTest, KeysTypedAfterAnUnreadClickStillCome) {
  Click(SDL_BUTTON_LEFT);
  Press(SDLK_a, "a");
  const int64_t start = sdl->NowMicroseconds();
  std::string key;
  // The two-second limit makes a lost key fail the checks below instead of hanging the test.
  while ((key = input::PollKey()).empty() && sdl->NowMicroseconds() - start < 2000000) {
  }
  EXPECT_EQ(key, "a");
  EXPECT_LT(sdl->NowMicroseconds() - start, 2 * machine::HeldBackReleases::kLongestHold);
  // This is the first pointer read, yet the button is up: the hold ran out while keys were polled,
  // so the click's release has already gone through.
  EXPECT_EQ(input::ReadPointer().left, 0);
}

// Return with Alt must be told from plain Return, which gives \r, and only the modifier separates
// them.
TEST_F(SdlKeyEventsTest, TheFullScreenKeysNeverReachTheBuffer) {
  Press(SDLK_F11);
  Press(SDLK_RETURN, nullptr, KMOD_LALT);
  Press(SDLK_RETURN, nullptr, KMOD_LALT);
  Press(SDLK_F11);
  EXPECT_EQ(input::PollKey(), "");
  EXPECT_EQ(input::PollKey(), "");
}

TEST_F(SdlKeyEventsTest, KeysTypedBetweenPollsWaitInOrderAndTheSixteenthIsLost) {
  // a to p is sixteen keys with no poll between them. Fifteen fit, and the newest is dropped, not
  // the oldest, so the result ends at o.
  for (char c = 'a'; c <= 'p'; ++c) {
    const char text[2] = {c, 0};
    // SDL's letter keycodes are consecutive, so the offset from a picks the matching key.
    Press(SDLK_a + (c - 'a'), text);
  }
  std::string polled;
  for (std::string key; !(key = input::PollKey()).empty();) polled += key;
  EXPECT_EQ(polled, "abcdefghijklmno");
}

TEST_F(SdlKeyEventsTest, ThePointerIsAlwaysThereAndReadsInScreenPixels) {
  // The size has to arrive before the press, since it sets the scale: 640 by 480 over a 320 by 200
  // picture is 2 across and 2.4 down. So 321 / 2 gives 160 and 241 / 2.4 gives 100, both rounded
  // down.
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
  // One ShowPointer call brings the driver's visibility to 0, which here means shown.
  EXPECT_EQ(sdl->Driver().Visibility(), 0);
}

}  // namespace
#endif
