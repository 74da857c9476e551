#include "machine/host/shown_image.h"

#include "machine/pc/pointer_arrow.h"

namespace machine {

RowSet ShownImage::Update(const PlaneView& planes, const ArrowState& arrow) {
  const RowSet changed = shown_.Replace(planes, arrow);
  if (changed.Empty()) return changed;
  changed.ForEachRun(
      [&](int first, int last) { ConvertPlaneRowsToArgb(planes, first, last, image_.data()); });
  // Where its rows were not converted again it lies on itself.
  if (arrow.visible) DrawPointerArrow(image_.data(), arrow.x, arrow.y);
  return changed;
}

}  // namespace machine
