#pragma once
// Word from the tools and the commands that the picture page holds a finished change. The
// shell only passes it on: whoever keeps the picture safe installs the listener.
#include <string>

namespace shell {

enum class Settled {
  Changed,  // a stroke finished or undone, CLEAR, NEW
  Kept,     // the picture is now the one in its files: a SAVE or a LOAD succeeded
};

using SettledListener = void (*)(Settled how);

// Replaces the listener; nullptr leaves none, and the word goes nowhere.
void SetPictureSettledListener(SettledListener listener);
void PictureSettled(Settled how = Settled::Changed);

// Word from SAVE that the picture, still on the display page, is now in its files by this
// name; for a host that tells the desktop (previews). nullptr leaves none.
using SavedListener = void (*)(const std::string& name);
void SetPictureSavedListener(SavedListener listener);
void PictureSaved(const std::string& name);

}  // namespace shell
