#include "machine/sdl/x_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<poll.h>)
#include <poll.h>
#define QUORTEL_WATCH_X 1
#endif

namespace machine {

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

}  // namespace machine
