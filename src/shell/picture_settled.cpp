#include "shell/picture_settled.h"

#include "display/display.h"
#include "pictures/history.h"
#include "shell/page_roles.h"

namespace shell {

namespace {

SettledListener listener = nullptr;

}  // namespace

void SetPictureSettledListener(SettledListener l) { listener = l; }

void PictureSettled(Settled how) {
  // The history goes first: whoever keeps the unsaved picture keeps its history with it.
  if (pictures::HistoryKept()) {
    pictures::Planes planes;
    for (int k = 0; k < display::kPlaneCount; ++k)
      planes[k] = display::ReadPagePlane(page_roles::kPicturePage, k);
    pictures::PictureHistory().Add(planes);
  }
  if (listener != nullptr) listener(how);
}

}  // namespace shell
