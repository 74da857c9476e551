// The floor of a brush stroke's cost on X: the least a painter can do per pointer move. A
// window of the given size, white, whose 4:3 picture rectangle is a 320x200 grid; with the
// left button held, each move paints the grid cell under the pointer black, the same cell
// size our window shows, and flushes. It blocks for events and keeps no picture of its own.
// Run by hand through bench/stroke_cpu.sh (the peer "xlib").
//
//   quortel_xlib_painter WIDTH HEIGHT
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "machine/host/window_mapping.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || width <= 0 || height <= 0) {
    std::fprintf(stderr, "cannot open the display or a window of that size\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                          BlackPixel(display, screen), WhitePixel(display, screen));
  // So that xdotool finds the window by this process.
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XSelectInput(display, window, ExposureMask | ButtonPressMask | Button1MotionMask);
  XMapWindow(display, window);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, BlackPixel(display, screen));
  const machine::DrawRect rect = machine::FitPicture(width, height);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    int x = 0, y = 0;
    if (event.type == ButtonPress && event.xbutton.button == Button1) {
      x = event.xbutton.x;
      y = event.xbutton.y;
    } else if (event.type == MotionNotify) {
      x = event.xmotion.x;
      y = event.xmotion.y;
    } else {
      continue;
    }
    const machine::PicturePoint p = machine::WindowToPicture(x, y, rect);
    const int left = rect.left + p.x * rect.width / machine::kPageWidth;
    const int top = rect.top + p.y * rect.height / machine::kPageHeight;
    const int right = rect.left + (p.x + 1) * rect.width / machine::kPageWidth;
    const int bottom = rect.top + (p.y + 1) * rect.height / machine::kPageHeight;
    XFillRectangle(display, window, gc, left, top, right - left, bottom - top);
    XFlush(display);
  }
}
