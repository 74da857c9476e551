#include "shell/picture_settled.h"

namespace shell {

namespace {

SettledListener listener = nullptr;
SavedListener savedListener = nullptr;

}  // namespace

void SetPictureSettledListener(SettledListener l) { listener = l; }

void PictureSettled(Settled how) {
  if (listener != nullptr) listener(how);
}

void SetPictureSavedListener(SavedListener l) { savedListener = l; }

void PictureSaved(const std::string& name) {
  if (savedListener != nullptr) savedListener(name);
}

}  // namespace shell
