/*
 * Relays each report, within the reporting call itself, to the one listener last installed.
 */
#include "shell/picture_settled.h"

namespace shell {

namespace {

SettledListener listener = nullptr;

}  // namespace

void SetPictureSettledListener(SettledListener l) { listener = l; }

void PictureSettled(Settled how) {
  if (listener != nullptr) listener(how);
}

}  // namespace shell
