#include "machine/web/canvas_presenter.h"

#include "machine/pc/frame_image.h"
#include "machine/pc/pointer_arrow.h"
#include "machine/web/page.h"

namespace machine {

void CanvasPresenter::Resize(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  canvas_.assign(static_cast<size_t>(width_) * height_, 0);
  scaled_.Resize(width_, height_);
  shown_.Forget();
}

bool CanvasPresenter::Present(const PlaneView& planes, const ArrowState& arrow) {
  if (width_ == 0 || height_ == 0) return false;
  if (!shown_.Replace(planes, arrow)) return false;
  image_.resize(kFramePixels);
  ConvertPlanesToArgb(planes, image_.data());
  if (arrow.visible) DrawPointerArrow(image_.data(), arrow.x, arrow.y);
  // A canvas takes its pixels as bytes R, G, B, A: in a little-endian word that is 0xAABBGGRR.
  // The scaling blends each byte alone, so the swap may come before it.
  for (uint32_t& pixel : image_) {
    pixel = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
  }
  for (const DrawRect& r : scaled_.Draw(image_.data(), canvas_.data(), width_)) {
    quortel_page_put_pixels(canvas_.data(), width_, height_, r.left, r.top, r.width, r.height);
  }
  return true;
}

}  // namespace machine
