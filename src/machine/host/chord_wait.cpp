#include "machine/host/chord_wait.h"

namespace machine {

void ChordWait::Show(int button, bool down, ButtonChanges& out) {
  shown_[button] = down;
  out.Add(button, down);
}

void ChordWait::Change(ButtonChange change, int64_t now, ButtonChanges& out) {
  const int b = change.button;
  if (b < 0 || b > 2) return;
  if (wait_ <= 0 || !Chorded(b)) return Show(b, change.down, out);
  const int other = b == kLeft ? kRight : kLeft;
  if (change.down) {
    // Pressed again before its quick click's release came: one long press after all.
    kept_[b] = readable_[b] = false;
    if (shown_[b]) return;
    if (waiting_ == other) {
      waiting_ = -1;
      Show(other, true, out);
      return Show(b, true, out);
    }
    // With the other already down (a drag, and now undo) there is nothing to wait for.
    if (shown_[other]) return Show(b, true, out);
    waiting_ = b;
    since_ = now;
    return;
  }
  if (waiting_ == b) {
    waiting_ = -1;
    Show(b, true, out);
    kept_[b] = true;
    return;
  }
  if (shown_[b]) Show(b, false, out);
}

void ChordWait::Due(int64_t now, ButtonChanges& out) {
  for (int b = 0; b < 3; ++b) {
    if (!readable_[b]) continue;
    kept_[b] = readable_[b] = false;
    Show(b, false, out);
  }
  if (waiting_ >= 0 && now - since_ >= wait_) {
    const int b = waiting_;
    waiting_ = -1;
    Show(b, true, out);
  }
}

void ChordWait::ButtonsRead() {
  for (int b = 0; b < 3; ++b) readable_[b] = readable_[b] || kept_[b];
}

}  // namespace machine
