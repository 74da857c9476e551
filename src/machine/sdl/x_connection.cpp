#include "machine/sdl/x_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<poll.h>)
#include <poll.h>
#define QUORTEL_WATCH_X 1
#endif

namespace machine {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUORTEL_XLIB)
bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}
#endif

}  // namespace

int XConnectionOf(SDL_Window* window) {
#ifdef QUORTEL_WATCH_X
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

bool WaitForXConnection(int socket, int ms) {
#ifdef QUORTEL_WATCH_X
  pollfd watched{socket, POLLIN, 0};
  return poll(&watched, 1, ms) != 0;
#else
  (void)socket;
  SDL_Delay(ms);
  return true;
#endif
}

bool WaitForXConnectionUntil(int socket, int64_t microseconds) {
  if (microseconds < 0) microseconds = 0;
#ifdef QUORTEL_WATCH_X
  pollfd watched{socket, POLLIN, 0};
  const timespec wait{static_cast<time_t>(microseconds / 1000000),
                      static_cast<long>(microseconds % 1000000 * 1000)};
  return ppoll(&watched, 1, &wait, nullptr) != 0;
#else
  (void)socket;
  SDL_Delay(static_cast<Uint32>((microseconds + 999) / 1000));
  return true;
#endif
}

std::optional<WindowSize> XWindowSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUORTEL_XLIB)
  SDL_SysWMinfo info;
  XWindowAttributes attributes{};
  if (X11Of(window, info) &&
      XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
    return WindowSize{attributes.width, attributes.height};
  }
#else
  (void)window;
#endif
  return std::nullopt;
}

std::optional<WindowPoint> XPointerInWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUORTEL_XLIB)
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return std::nullopt;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  // False: the pointer is on another screen, where window coordinates mean nothing.
  if (XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x,
                    &y, &mask)) {
    return WindowPoint{x, y};
  }
#else
  (void)window;
#endif
  return std::nullopt;
}

std::optional<bool> XWindowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUORTEL_XLIB)
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return std::nullopt;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return std::nullopt;
  char name[32];
  SDL_snprintf(name, sizeof name, "WM_S%d", XScreenNumberOfScreen(attributes.screen));
  const Atom selection = XInternAtom(display, name, False);
  return XGetSelectionOwner(display, selection) != None;
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace machine
