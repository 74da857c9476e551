#pragma once
// The window's X connection, watched directly. Waiting for input through SDL reads the X
// connection three or four times a wakeup; when nothing has touched it since SDL last read it
// dry, one poll of its socket tells the same.
#include <cstdint>
#include <optional>

struct SDL_Window;

namespace machine {

// The socket of the X connection the window is on, or -1 when it is not on X.
int XConnectionOf(SDL_Window* window);

// Waits until the socket has something to read or `ms` milliseconds pass; says whether it
// may have (an interrupted wait counts as yes: the caller then reads the events).
bool WaitForXConnection(int socket, int ms);
// The same to the microsecond, for a pass's sleep.
bool WaitForXConnectionUntil(int socket, int64_t microseconds);

// The window's size, and the pointer's place in it, as the X server has them now; nothing when
// the window is not on X. SDL's own figures are what it last heard or asked for: without a
// window manager a full-screen request changes them and nothing else.
struct WindowSize {
  int width = 0;
  int height = 0;
};
struct WindowPoint {
  int x = 0;
  int y = 0;
};
std::optional<WindowSize> XWindowSize(SDL_Window* window);
std::optional<WindowPoint> XPointerInWindow(SDL_Window* window);

// Whether a window manager runs on the window's X screen (one owns its WM_Sn selection, as
// ICCCM asks every manager to); nothing when the window is not on X.
std::optional<bool> XWindowManagerRuns(SDL_Window* window);

}  // namespace machine
