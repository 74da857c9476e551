#pragma once
// The window's X connection, watched directly. Waiting for input through SDL reads the X
// connection three or four times a wakeup; when nothing has touched it since SDL last read it
// dry, one poll of its socket tells the same.
#include <cstdint>
#include <memory>
#include <optional>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace machine {

// The socket of the X connection the window is on, or -1 when it is not on X.
int XConnectionOf(SDL_Window* window);

// Waits until the socket has something to read or `ms` milliseconds pass; says whether it
// may have (an interrupted wait counts as yes: the caller then reads the events).
bool WaitForXConnection(int socket, int ms);
// Whether the socket has something to read now (an error counts as yes, as above).
bool XConnectionReadable(int socket);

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

// Puts rectangles of the window's surface on the screen through the X connection, the pixels
// copied into the requests. SDL's own update shares the surface's memory with the server and
// so waits for the server to be done with it, a round trip every frame; a stroke changes a few
// blocks a frame, which cost less to send than that wait.
class XSurfacePutter {
 public:
  // Nothing when the window is not on X.
  static std::unique_ptr<XSurfacePutter> For(SDL_Window* window);
  ~XSurfacePutter();
  XSurfacePutter(const XSurfacePutter&) = delete;
  XSurfacePutter& operator=(const XSurfacePutter&) = delete;

  // Puts the rectangles and sends them; false (nothing done) when they are too many pixels to
  // be worth the copy or the surface's pixels are not the window's own layout: SDL's update
  // must put them.
  bool Put(const SDL_Surface& surface, const SDL_Rect* rects, int count);

 private:
  struct State;
  explicit XSurfacePutter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace machine
