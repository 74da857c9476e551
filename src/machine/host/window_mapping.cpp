/*
 * Places the picture centred in a window at its shown aspect, picks a whole window scale, and
 * turns window points back into picture pixels using the rectangle FitPicture returned.
 */
#include "machine/host/window_mapping.h"

#include <algorithm>

namespace machine {

namespace {

// Window pixel `offset` (from the rectangle's edge) to one of `count` picture pixels, by the
// window pixel's centre.
int MapAxis(int offset, int size, int count) {
  if (size <= 0) return 0;
  const long long scaled = (2LL * offset + 1) * count / (2LL * size);
  // Points in the letterbox land on the nearest edge pixel. With size 960 and count 320, offset 4
  // gives 9 * 320 / 1920, so pixel 1.
  return static_cast<int>(std::clamp<long long>(scaled, 0, count - 1));
}

}  // namespace

DrawRect FitPicture(int windowW, int windowH) {
  windowW = std::max(windowW, 0);
  windowH = std::max(windowH, 0);
  DrawRect rect;
  // At 4:3 a 1000x600 window gives 800x600 with left at 100.
  rect.width = std::min<long long>(windowW, static_cast<long long>(windowH) * kAspectW / kAspectH);
  rect.height = std::min<long long>(windowH, static_cast<long long>(windowW) * kAspectH / kAspectW);
  rect.left = (windowW - rect.width) / 2;
  rect.top = (windowH - rect.height) / 2;
  return rect;
}

int WindowScaleToFit(int usableW, int usableH) {
  const int scale = std::min(usableW / kPageWidth, usableH / kShownHeight);
  return std::max(scale, 1);
}

PicturePoint WindowToPicture(int wx, int wy, const DrawRect& rect) {
  return {MapAxis(wx - rect.left, rect.width, kPageWidth),
          MapAxis(wy - rect.top, rect.height, kPageHeight)};
}

}  // namespace machine
