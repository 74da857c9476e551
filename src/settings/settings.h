#pragma once
// What a parent or a teacher can set, from the command line or the configuration files. Every
// field's default is the program's own behaviour: with nothing set, nothing changes.
#include <optional>
#include <string>

#include "settings/hand_settings.h"

namespace settings {

// What SAVE does with a name that holds a picture this run neither loaded nor saved.
enum class SaveOver { Yes, New, Ask };

struct Settings {
  bool fullScreen = false;             // start full screen (--fullscreen; --windowed sets it back)
  bool noSound = false;                // silent, every timing kept as with sound
  std::optional<std::string> saveDir;  // the pictures folder instead of the desktop's one
  bool noQuit = false;                 // QUIT and the window's close leave the program running
  bool grab = false;                   // the pointer stays inside the window
  bool keyboard = false;               // the arrow keys move the pointer, Space and Backspace click
  bool clickToDrag = false;            // a left click holds the left button until the next one
  bool startBlank = false;             // no recovered picture at start
  bool smoothStrokes = false;          // a jump between two pointer reads is walked along its line
  bool noHistory = false;              // no history kept or saved beside a picture
  int chordWaitMs = 0;                 // a first button waits this long for the other; 0 waits not
  bool autoName = false;               // SAVE without a name picks a free one instead of asking
  SaveOver saveOver = SaveOver::Yes;   // another's picture under the name: replaced, kept, asked
  bool pictureChooser = false;         // LOAD without a name shows the pictures to pick from

  bool operator==(const Settings&) const = default;
};

// The hand's part, for the host.
inline HandSettings HandSettingsOf(const Settings& chosen) {
  return {chosen.keyboard, chosen.clickToDrag, chosen.chordWaitMs};
}

}  // namespace settings
