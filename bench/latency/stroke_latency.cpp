// How long a brush stroke takes to reach the screen: with the left button held, moves the
// pointer through XTest to a fresh spot of the picture and times until the window's pixel
// there changes (polled with XGetImage). Run by hand through bench/stroke_cpu.sh --latency.
//
//   quortel_stroke_latency WINDOW_ID [MOVES [LEFT TOP WIDTH HEIGHT]]
//
// The window must show the brush's canvas, the pointer over it and no button held. The spots
// are picture pixels of a 320x200 grid over the canvas: by default the 4:3 picture as this
// program fits it into the window, or the given rectangle of the window (another program's
// canvas).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "machine/host/window_mapping.h"

namespace {

using Clock = std::chrono::steady_clock;

unsigned long PixelAt(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return ~0UL;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3 && argc != 7) {
    std::fprintf(stderr, "usage: %s WINDOW_ID [MOVES [LEFT TOP WIDTH HEIGHT]]\n", argv[0]);
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int moves = argc > 2 ? std::max(1, std::atoi(argv[2])) : 150;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "the display has no XTest\n");
    return 1;
  }
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return 1;
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, attributes.root, 0, 0, &rootX, &rootY, &child);
  machine::DrawRect rect = machine::FitPicture(attributes.width, attributes.height);
  if (argc == 7) {
    rect = {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
    if (rect.width < 320 || rect.height < 200 || rect.left < 0 || rect.top < 0 ||
        rect.left + rect.width > attributes.width || rect.top + rect.height > attributes.height) {
      std::fprintf(stderr, "the canvas %dx%d+%d+%d is not inside the %dx%d window\n", rect.width,
                   rect.height, rect.left, rect.top, attributes.width, attributes.height);
      return 2;
    }
  }
  // The centre of picture pixel (px, py) in the window.
  const auto windowX = [&](int px) { return rect.left + (2 * px + 1) * rect.width / 640; };
  const auto windowY = [&](int py) { return rect.top + (2 * py + 1) * rect.height / 400; };

  // Fresh ground for every move: rows of spots wider apart than the brush.
  std::vector<std::pair<int, int>> spots;
  for (int py = 20; py < 190 && static_cast<int>(spots.size()) < moves; py += 16) {
    for (int px = 20; px < 300 && static_cast<int>(spots.size()) < moves; px += 10) {
      spots.emplace_back(px, py);
    }
  }
  const auto move = [&](int px, int py) {
    XTestFakeMotionEvent(display, -1, rootX + windowX(px), rootY + windowY(py), CurrentTime);
    XFlush(display);
  };
  move(10, 10);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XFlush(display);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  std::mt19937 random(15);
  std::uniform_int_distribution<int> pause(20, 40);
  std::vector<double> latencies;
  int unseen = 0;
  for (const auto& [px, py] : spots) {
    const unsigned long before = PixelAt(display, window, windowX(px), windowY(py));
    move(px, py);
    const Clock::time_point moved = Clock::now();
    bool seen = false;
    while (Clock::now() - moved < std::chrono::milliseconds(250)) {
      if (PixelAt(display, window, windowX(px), windowY(py)) != before) {
        seen = true;
        break;
      }
    }
    if (seen) {
      latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - moved).count());
    } else {
      ++unseen;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
  }
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  XCloseDisplay(display);

  if (latencies.empty()) {
    std::printf("no move reached the screen within 250 ms (%d moves)\n", unseen);
    return 1;
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("latency ms over %zu moves: min %.1f median %.1f max %.1f (unseen in 250 ms: %d)\n",
              latencies.size(), latencies.front(), latencies[latencies.size() / 2],
              latencies.back(), unseen);
  return 0;
}
