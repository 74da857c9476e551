// The host's events: window life, pointer motion and buttons, the full-screen keys, Ctrl+Z
// for the middle button, Ctrl+P to print, the keys that move and click for the keyboard
// pointer, and the keys and typed text that go to the type-ahead buffer.
#include <SDL.h>

#include <csignal>

#include "core/failure.h"
#include "machine/host/window_mapping.h"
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

// Ctrl+P types nothing, so taking it leaves every key the program reads as it was.
bool IsPrintKey(const SDL_KeyboardEvent& key) {
  return key.keysym.sym == SDLK_p && (key.keysym.mod & KMOD_CTRL) != 0 &&
         (key.keysym.mod & KMOD_ALT) == 0;
}

volatile std::sig_atomic_t hungUp = 0;

}  // namespace

void SdlMachine::EndOnHangUp() {
  // SDL turns SIGTERM and SIGINT into SDL_QUIT itself; a hangup (a logout) ends the same way.
  struct sigaction action {};
  action.sa_handler = [](int) { hungUp = 1; };
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

void SdlMachine::PumpEvents() {
  if (hungUp) throw core::ProgramEnd{0};
  // An event held back until the program reads the buttons stays queued, and everything
  // behind it with it: the events keep their order.
  if (sleptQuietly_) {
    sleptQuietly_ = false;
  } else {
    // SDL's read ends by reading the connection dry, after handling what it read.
    const int64_t seen = eventsBeyondMotion_;
    lastSdlPump_ = NowMicroseconds();
    SDL_PumpEvents();
    xDry_ = eventsBeyondMotion_ == seen;
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    if (event.type == SDL_KEYUP && HeldBack().KeyReleaseWaits()) break;
    // Whatever would let a program button go (a mouse release, a key's, a click that ends a
    // drag) waits while that button's press is unread.
    if (const std::optional<HandEvent> hand = HandEventOf(event)) {
      const std::optional<int> released = Hand().Releases(*hand, NowMicroseconds());
      if (released && HeldBack().ButtonReleaseWaits(*released)) break;
    }
    SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (Tracing()) TraceSdlEvent(event);
    const bool undoHeld = ctrlZ_.Held();
    HandleEvent(event);
    if (!undoHeld && ctrlZ_.Held()) HeldBack().UndoBegan(NowMicroseconds());
  }
  ShowLatchInTitle();
}

std::optional<HandEvent> SdlMachine::HandEventOf(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL numbers the buttons from one: left, middle, right.
      return HandEvent::Mouse(event.button.button - 1, event.type == SDL_MOUSEBUTTONDOWN);
    case SDL_KEYDOWN:
      // A Ctrl or Alt combination is never the pointer's; a repeat is no new press.
      if (event.key.repeat || (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0) break;
      [[fallthrough]];
    case SDL_KEYUP:
      if (const std::optional<PointerKey> key = PointerKeyOf(event.key.keysym)) {
        return HandEvent::Key(*key, event.type == SDL_KEYDOWN);
      }
      break;
    default:
      break;
  }
  return std::nullopt;
}

void SdlMachine::TraceSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return TraceEvent("motion", event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return TraceEvent("button", event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return TraceEvent("key", event.key.keysym.sym, event.type == SDL_KEYDOWN);
    case SDL_TEXTINPUT:
      return TraceEvent("text", static_cast<unsigned char>(event.text.text[0]));
    case SDL_WINDOWEVENT:
      return TraceEvent("window", event.window.event);
    default:
      return TraceEvent("sdl", static_cast<int>(event.type));
  }
}

void SdlMachine::HostPointerMoved() {
  const PicturePoint point = WindowToPicture(mouseX_, mouseY_, FitPicture(windowW_, windowH_));
  Hand().HostPointerMoved(point.x, point.y);
}

void SdlMachine::ShowLatchInTitle() {
  if (Hand().LatchHeld() == titleShowsLatch_) return;
  titleShowsLatch_ = Hand().LatchHeld();
  xDry_ = false;  // the title goes to the display
  SDL_SetWindowTitle(window_, titleShowsLatch_ ? "Quortel Paint (button held)" : "Quortel Paint");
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
      HostPointerMoved();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      mouseX_ = event.button.x;
      mouseY_ = event.button.y;
      HostPointerMoved();
      Hand().Take(*HandEventOf(event), NowMicroseconds());
      break;
    }
    case SDL_KEYDOWN:
      HandleKeyDown(event);
      break;
    case SDL_KEYUP:
      if (const std::optional<HandEvent> hand = HandEventOf(event)) {
        Hand().Take(*hand, NowMicroseconds());
      }
      ctrlZ_.KeyUp(event.key.keysym);
      break;
    case SDL_TEXTINPUT:
      if (ctrlZ_.SwallowsText()) break;
      // The text of a key the pointer took (Space, a keypad digit) is that key's own.
      if (Hand().KeyHeld() && IsPointerKeyText(event.text.text)) break;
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
  if (IsPrintKey(event.key)) {
    // Only the main screen prints; what a tool or a name entry is doing is left alone.
    if (!event.key.repeat && !OnCanvas()) RequestPrint();
    return;
  }
  // A key the pointer takes (a move or a button) types nothing, its repeats neither.
  if (const std::optional<HandEvent> hand = HandEventOf(event)) {
    if (Hand().Take(*hand, NowMicroseconds())) return;
  } else if (const std::optional<PointerKey> key = PointerKeyOf(event.key.keysym)) {
    if (event.key.repeat && Hand().KeyHeld(*key)) return;
  }
  if (const std::optional<Key> key = KeyFromKeyPress(event.key.keysym)) Keys().Push(*key);
}

}  // namespace machine
