// Which releases wait for the next pass, so that a press and its release in one batch of host
// events still read as a press once.
#include "machine/host/held_back_releases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HeldBackReleases, AReleaseWaitsOnlyWhenItsOwnPressCameInThisPass) {
  struct Case {
    const char* what;
    std::vector<int> pressed;  // buttons pressed in this pass, as the host numbers them
    bool undoBegan;
    // For the releases of buttons -1 to 3 ('w': waits, '.': handled now), and of a key.
    const char* waits;
  };
  const Case cases[] = {
      {"nothing pressed", {}, false, "..... ."},
      {"left", {0}, false, ".w... ."},
      {"middle", {1}, false, "..w.. ."},
      {"right and left", {2, 0}, false, ".w.w. ."},
      {"a fourth button is never held", {3, -1}, false, "..... ."},
      {"a Ctrl+Z holds back every key release, no button", {}, true, "..... w"},
      {"both", {1}, true, "..w.. w"},
  };
  for (const Case& c : cases) {
    machine::HeldBackReleases held;
    for (const int button : c.pressed) held.ButtonPressed(button);
    if (c.undoBegan) held.UndoBegan();
    std::string waits;
    for (int button = -1; button <= 3; ++button) {
      waits += held.ButtonReleaseWaits(button) ? 'w' : '.';
    }
    waits += held.KeyReleaseWaits() ? " w" : " .";
    EXPECT_EQ(waits, c.waits) << c.what;
    // The next pass reads what was held back.
    held.PassBegins();
    for (int button = -1; button <= 3; ++button) {
      EXPECT_FALSE(held.ButtonReleaseWaits(button)) << c.what << ", button " << button;
    }
    EXPECT_FALSE(held.KeyReleaseWaits()) << c.what;
  }
}

}  // namespace
