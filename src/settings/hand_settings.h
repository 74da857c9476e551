#pragma once
// The hand's part of the settings: what a host's buttons and keys go through before the
// program reads them. Its own small record, so the host layer takes only this part.
namespace settings {

struct HandSettings {
  bool keyboard = false;     // the arrow keys move the pointer, Space and Backspace click
  bool clickToDrag = false;  // a left click holds the left button until the next one
  int chordWaitMs = 0;       // a first button waits this long for the other; 0 waits not

  bool operator==(const HandSettings&) const = default;
};

}  // namespace settings
