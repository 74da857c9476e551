// The host's events: window life, pointer motion and buttons, the full-screen keys, Ctrl+Z
// for the middle button, and the keys and typed text that go to the type-ahead buffer.
#include <SDL.h>

#include <csignal>

#include "core/failure.h"
#include "machine/sdl/key_map.h"
#include "machine/sdl/sdl_machine.h"

namespace machine {

namespace {

// Alt+Enter and F11 belong to the window, never to the program.
bool IsFullScreenKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  if (code == SDLK_F11) return true;
  return (code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0;
}

volatile std::sig_atomic_t hungUp = 0;

}  // namespace

void SdlMachine::EndOnHangUp() {
  // SDL turns SIGTERM and SIGINT into SDL_QUIT itself; a hangup (a logout) ends the same way.
  struct sigaction action{};
  action.sa_handler = [](int) { hungUp = 1; };
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

void SdlMachine::PumpEvents() {
  if (hungUp) throw core::ProgramEnd{0};
  // An event held back until the program reads the buttons stays queued, and everything
  // behind it with it: the events keep their order.
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    const bool isButton = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
    // SDL numbers the buttons from one: left, middle, right.
    const int button = isButton ? event.button.button - 1 : -1;
    if (event.type == SDL_MOUSEBUTTONUP && heldBack_.ButtonReleaseWaits(button)) break;
    if (event.type == SDL_KEYUP && heldBack_.KeyReleaseWaits()) break;
    SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    const bool undoHeld = ctrlZ_.Held();
    HandleEvent(event);
    if (event.type == SDL_MOUSEBUTTONDOWN) heldBack_.ButtonPressed(button, NowMicroseconds());
    if (!undoHeld && ctrlZ_.Held()) heldBack_.UndoBegan(NowMicroseconds());
  }
}

void SdlMachine::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw core::ProgramEnd{0};
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event);
      break;
    case SDL_MOUSEMOTION:
      if (RestatesStalePointer(event.motion)) break;
      mouseX_ = event.motion.x;
      mouseY_ = event.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      mouseX_ = event.button.x;
      mouseY_ = event.button.y;
      if (event.button.button == SDL_BUTTON_LEFT) buttons_.left = down;
      if (event.button.button == SDL_BUTTON_RIGHT) buttons_.right = down;
      if (event.button.button == SDL_BUTTON_MIDDLE) buttons_.middle = down;
      break;
    }
    case SDL_KEYDOWN:
      HandleKeyDown(event);
      break;
    case SDL_KEYUP:
      ctrlZ_.KeyUp(event.key.keysym);
      break;
    case SDL_TEXTINPUT:
      if (ctrlZ_.SwallowsText()) break;
      for (const Key key : KeysFromText(event.text.text)) Keys().Push(key);
      break;
    case SDL_RENDER_TARGETS_RESET:
      presenter_->Invalidate();
      break;
    case SDL_RENDER_DEVICE_RESET:
      presenter_->RecreateTextures();
      break;
    default:
      break;
  }
}

void SdlMachine::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // The close button, Alt+F4 or the desktop asking politely; a kiosk stays.
      if (settings_.noQuit) break;
      throw core::ProgramEnd{0};
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // A full-screen request no window manager took up announces a size the window never
      // had; the machine then tells SDL the real one, which comes as the last of these.
      windowW_ = event.window.data1;
      windowH_ = event.window.data2;
      presenter_->Invalidate();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      presenter_->Invalidate();
      break;
    case SDL_WINDOWEVENT_MOVED:
#if SDL_VERSION_ATLEAST(2, 0, 18)
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
#endif
      ReadRefreshRate();
      break;
    default:
      break;
  }
}

void SdlMachine::HandleKeyDown(const SDL_Event& event) {
  if (IsFullScreenKey(event.key)) {
    if (!event.key.repeat) ToggleFullScreen();
    return;
  }
  if (ctrlZ_.KeyDown(event.key.keysym, event.key.repeat != 0)) return;
  if (const std::optional<Key> key = KeyFromKeyPress(event.key.keysym)) Keys().Push(*key);
}

}  // namespace machine
