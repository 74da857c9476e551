// F11 and Alt+Enter: the window fills the screen, or stays as it was. Only a window manager
// acts on SDL's full-screen request; without one (a kiosk, a bare X session) SDL still takes
// the window for screen-sized and draws and maps as if it were. So every change is checked
// against the size the window really has, and where the request did nothing the machine
// places the window over the screen itself.
#include <SDL.h>

#include "machine/sdl/sdl_machine.h"
#include "machine/sdl/x_connection.h"

namespace machine {

namespace {

// A window manager answers within a few frames; a kiosk never does.
constexpr int kLongestWaitMs = 300;
constexpr int kLookEveryMs = 5;

WindowSize RealSize(SDL_Window* window) {
  if (const std::optional<WindowSize> size = XWindowSize(window)) return *size;
  WindowSize size;
  SDL_GetWindowSize(window, &size.width, &size.height);
  return size;
}

}  // namespace

void SdlMachine::ToggleFullScreen() {
  const bool full = fullScreen_ == FullScreen::kPlaced ||
                    (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (full) {
    LeaveFullScreen();
  } else if (!EnterFullScreen()) {
    // Neither way filled the screen: nothing changes.
    LeaveFullScreen();
  }
  TakeUpWindow();
}

bool SdlMachine::EnterFullScreen() {
  SDL_Rect screen{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayBounds(display, &screen) != 0) return false;
  SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
  const WindowSize windowed = RealSize(window_);
  windowedW_ = windowed.width;
  windowedH_ = windowed.height;
  // Without a window manager nothing would answer the request: the wait for it would only
  // hold the picture still.
  if (XWindowManagerRuns(window_).value_or(true) &&
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 &&
      AwaitWindowSize(screen.w, screen.h)) {
    fullScreen_ = FullScreen::kByDesktop;
    return true;
  }
  SDL_SetWindowFullscreen(window_, 0);
  fullScreen_ = FullScreen::kPlaced;
  PlaceWindow(screen, false);
  return AwaitWindowSize(screen.w, screen.h);
}

void SdlMachine::LeaveFullScreen() {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window_, 0);
  // A window manager puts the window back by itself; without one it may not have moved.
  if (fullScreen_ == FullScreen::kPlaced || !AwaitWindowSize(windowedW_, windowedH_)) {
    PlaceWindow({windowedX_, windowedY_, windowedW_, windowedH_}, true);
    AwaitWindowSize(windowedW_, windowedH_);
  }
  fullScreen_ = FullScreen::kOff;
}

void SdlMachine::PlaceWindow(const SDL_Rect& place, bool bordered) {
  SDL_SetWindowBordered(window_, bordered ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowSize(window_, place.w, place.h);
  SDL_SetWindowPosition(window_, place.x, place.y);
}

bool SdlMachine::AwaitWindowSize(int width, int height) const {
  for (int waited = 0;; waited += kLookEveryMs) {
    const WindowSize size = RealSize(window_);
    if (size.width == width && size.height == height) return true;
    if (waited >= kLongestWaitMs) return false;
    SDL_Delay(kLookEveryMs);
  }
}

void SdlMachine::TakeUpWindow() {
  // SDL draws at the size it believes in: where that is not the window's, it is told (to a
  // window manager, this asks for the size the window already has).
  const WindowSize real = RealSize(window_);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if ((w != real.width || h != real.height) &&
      (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) {
    SDL_SetWindowSize(window_, real.width, real.height);
  }
  SDL_GetWindowSize(window_, &windowW_, &windowH_);
  // The window moved under a pointer that stood still: no motion event tells where it is now.
  if (const std::optional<WindowPoint> pointer = XPointerInWindow(window_)) {
    mouseX_ = pointer->x;
    mouseY_ = pointer->y;
    SDL_GetMouseState(&sdlPointerX_, &sdlPointerY_);
    sdlPointerStale_ = sdlPointerX_ != mouseX_ || sdlPointerY_ != mouseY_;
  }
  presenter_->Invalidate();
}

bool SdlMachine::RestatesStalePointer(const SDL_MouseMotionEvent& motion) {
  // Once the window has been configured SDL sends a motion by nothing to the place it last
  // saw, which is no longer where the pointer is over the window.
  if (!sdlPointerStale_) return false;
  if (motion.xrel == 0 && motion.yrel == 0 && motion.x == sdlPointerX_ &&
      motion.y == sdlPointerY_) {
    return true;
  }
  sdlPointerStale_ = false;
  return false;
}

}  // namespace machine
