/*
 * Asks the X server directly, over the connection SDL already holds, about a window's size,
 * pointer and window manager, and draws surface rectangles through that same connection. Each call
 * fetches the display and window handles from SDL; only XSurfacePutter keeps them between calls.
 * Builds or windows without X get -1, nullopt, nullptr or false, so callers need a fallback.
 */
#include "machine/sdl/x_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <bit>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUORTEL_XLIB)
#include <X11/Xutil.h>
#endif

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<poll.h>)
#include <poll.h>
// Kept apart from QUORTEL_XLIB because ConnectionNumber is a macro that reads the display
// structure: watching the socket calls no Xlib function.
#define QUORTEL_WATCH_X 1
#endif

namespace machine {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUORTEL_XLIB)
// Fills `info` and says whether its `x11` member may be read. SDL wants the version set before the
// call, and the subsystem test matters because the same build may run on another video driver.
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
  // poll gives 0 only on a timeout; 1 (data, or a hang-up or error on the socket) and -1 (the call
  // failed) both come out true.
  return poll(&watched, 1, ms) != 0;
#else
  (void)socket;
  SDL_Delay(ms);
  // Without poll the whole time is slept and the answer is always yes, so the caller looks for
  // events itself.
  return true;
#endif
}

bool XConnectionReadable(int socket) { return WaitForXConnection(socket, 0); }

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
    // The point is relative to the window's top left corner, and may be negative or past its size
    // when the pointer is outside the window.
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
  // Screen 0 gives "WM_S0"; the longest int still fits in the 32 bytes.
  SDL_snprintf(name, sizeof name, "WM_S%d", XScreenNumberOfScreen(attributes.screen));
  // False creates the atom if it is missing, so a name nobody has used simply has no owner.
  const Atom selection = XInternAtom(display, name, False);
  return XGetSelectionOwner(display, selection) != None;
#else
  (void)window;
  return std::nullopt;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUORTEL_XLIB)
namespace {
// Beyond this the copy through the socket costs more than SDL's wait (a whole window redrawn).
constexpr int64_t kMostPutPixels = 64 * 1024;
}  // namespace

// Owns the image header but only borrows the display, window and visual, which must outlive any
// Put.
struct XSurfacePutter::State {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  // A header over the surface's pixels, made again when they move.
  XImage* image = nullptr;
  const void* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;

  void DropImage() {
    if (image == nullptr) return;
    image->data = nullptr;  // the surface's, not ours to free
    XDestroyImage(image);
    image = nullptr;
  }
};

std::unique_ptr<XSurfacePutter> XSurfacePutter::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return nullptr;
  auto state = std::make_unique<State>();
  state->display = info.info.x11.display;
  state->window = info.info.x11.window;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(state->display, state->window, &attributes) == 0) return nullptr;
  state->visual = attributes.visual;
  state->depth = attributes.depth;
  state->gc = XCreateGC(state->display, state->window, 0, nullptr);
  if (state->gc == nullptr) return nullptr;
  return std::unique_ptr<XSurfacePutter>(new XSurfacePutter(std::move(state)));
}

// The GC goes with the connection: the process may be ending with the display gone.
XSurfacePutter::~XSurfacePutter() { state_->DropImage(); }

bool XSurfacePutter::Put(const SDL_Surface& surface, const SDL_Rect* rects, int count) {
  State& s = *state_;
  int64_t pixels = 0;
  // Summed in 64 bits so large rectangles can't overflow. Overlaps count twice; a single 256 x 256
  // rectangle is exactly 65536 pixels and still passes.
  for (int i = 0; i < count; ++i) pixels += static_cast<int64_t>(rects[i].w) * rects[i].h;
  if (pixels > kMostPutPixels) return false;
  // Only 32-bit pixels whose channels sit where the window's visual has them.
  const SDL_PixelFormat& format = *surface.format;
  if (format.BytesPerPixel != 4 || s.visual->red_mask != format.Rmask ||
      s.visual->green_mask != format.Gmask || s.visual->blue_mask != format.Bmask ||
      (s.depth != 24 && s.depth != 32)) {
    return false;
  }
  // The header holds only the address and layout, so new contents in the same buffer need no new
  // one.
  if (s.image == nullptr || s.pixels != surface.pixels || s.width != surface.w ||
      s.height != surface.h || s.pitch != surface.pitch) {
    s.DropImage();
    // The pitch is passed because rows may be padded: 10 pixels take 40 bytes, and with a pitch of
    // 64 the other 24 are skipped.
    s.image =
        XCreateImage(s.display, s.visual, s.depth, ZPixmap, 0, static_cast<char*>(surface.pixels),
                     surface.w, surface.h, 32, surface.pitch);
    if (s.image == nullptr) return false;
    // The pixels are in this machine's order; Xlib swaps them for a server of the other.
    s.image->byte_order = std::endian::native == std::endian::big ? MSBFirst : LSBFirst;
    s.pixels = surface.pixels;
    s.width = surface.w;
    s.height = surface.h;
    s.pitch = surface.pitch;
  }
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    XPutImage(s.display, s.window, s.gc, s.image, r.x, r.y, r.x, r.y, r.w, r.h);
  }
  // Sends the buffered requests without waiting for a reply; XSync here would bring back the round
  // trip.
  XFlush(s.display);
  return true;
}
#else
struct XSurfacePutter::State {};

std::unique_ptr<XSurfacePutter> XSurfacePutter::For(SDL_Window* /*window*/) { return nullptr; }

XSurfacePutter::~XSurfacePutter() = default;

bool XSurfacePutter::Put(const SDL_Surface& /*surface*/, const SDL_Rect* /*rects*/, int /*count*/) {
  return false;
}
#endif

// Stands after both definitions of State, since the unique_ptr needs the complete type to destroy
// it.
XSurfacePutter::XSurfacePutter(std::unique_ptr<State> state) : state_(std::move(state)) {}

}  // namespace machine
