#pragma once
// Where the 4:3 picture sits in a window, and which picture pixel a window point falls on.
// One place decides both, so the drawing and the pointer can never disagree.
#include "machine/pc/screen_format.h"

namespace machine {

// The picture's shape on the monitors this mode was made for: 320 pixels across, 240 high.
inline constexpr int kAspectW = 4;
inline constexpr int kAspectH = 3;
// Its height in window pixels at scale 1, the page's width being its width.
inline constexpr int kShownHeight = kPageWidth * kAspectH / kAspectW;

// A rectangle of window pixels.
struct DrawRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DrawRect&) const = default;
};

// A pixel of the page's picture.
struct PicturePoint {
  int x = 0;
  int y = 0;
  bool operator==(const PicturePoint&) const = default;
};

// The largest 4:3 rectangle that fits the window, centred; the rest is letterbox.
DrawRect FitPicture(int windowW, int windowH);

// The largest whole scale s whose 320s x 240s window fits the usable area; at least 1.
int WindowScaleToFit(int usableW, int usableH);

// The picture pixel whose area holds the centre of window pixel (wx, wy); points in the
// letterbox or outside the window clamp to the nearest edge pixel.
PicturePoint WindowToPicture(int wx, int wy, const DrawRect& rect);

}  // namespace machine
