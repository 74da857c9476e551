#include "machine/web/canvas_presenter.h"

#include "machine/web/page.h"

namespace machine {

void CanvasPresenter::Resize(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  canvas_.assign(static_cast<size_t>(width_) * height_, 0);
  scaled_.Resize(width_, height_);
  image_.Forget();
}

bool CanvasPresenter::Present(const PlaneView& planes, const ArrowState& arrow) {
  if (width_ == 0 || height_ == 0) return false;
  const RowSet changed = image_.Update(planes, arrow);
  if (changed.Empty()) return false;
  // A canvas takes its pixels as bytes R, G, B, A: in a little-endian word that is 0xAABBGGRR.
  // The scaling blends each byte alone, so the swap may come before it.
  const uint32_t* argb = image_.Pixels();
  changed.ForEachRun([&](int first, int last) {
    for (int i = first * kPageWidth; i < (last + 1) * kPageWidth; ++i) {
      const uint32_t pixel = argb[i];
      rgba_[i] = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
    }
  });
  for (const DrawRect& r : scaled_.Draw(rgba_.data(), canvas_.data(), width_, &changed)) {
    quortel_page_put_pixels(canvas_.data(), width_, height_, r.left, r.top, r.width, r.height);
  }
  return true;
}

}  // namespace machine
