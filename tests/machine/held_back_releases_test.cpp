// Which releases wait, so that a press and its release in one batch of host events still read
// as a press once, whatever passes come between the press and the program's next pointer read.
#include "machine/host/held_back_releases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using machine::HeldBackReleases;

// For the releases of buttons -1 to 3 ('w': waits, '.': handled now), and of a key.
std::string Waits(const HeldBackReleases& held) {
  std::string waits;
  for (int button = -1; button <= 3; ++button) waits += held.ButtonReleaseWaits(button) ? 'w' : '.';
  return waits + (held.KeyReleaseWaits() ? " w" : " .");
}

TEST(HeldBackReleases, AReleaseWaitsOnlyWhenItsOwnPressCameSinceTheButtonsWereRead) {
  struct Case {
    const char* what;
    std::vector<int> pressed;  // buttons pressed since the last read, as the host numbers them
    bool undoBegan;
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
    HeldBackReleases held;
    for (const int button : c.pressed) held.ButtonPressed(button, 0);
    if (c.undoBegan) held.UndoBegan(0);
    EXPECT_EQ(Waits(held), c.waits) << c.what;
    // Reading the buttons lets everything through.
    held.ButtonsRead();
    EXPECT_EQ(Waits(held), "..... .") << c.what;
  }
}

// The title polls the keys and reads the pointer in turn, each a pass of its own: a press met
// by the key poll's pass must still wait for the pointer read, however many passes come first,
// but a loop that reads only keys gets what queued behind the release after a short while.
TEST(HeldBackReleases, PassesAloneLetAReleaseThroughOnlyAfterTheLongestHold) {
  constexpr int64_t hold = HeldBackReleases::kLongestHold;
  enum Op { kPress, kUndo, kPass, kRead };
  struct Step {
    Op op;
    int64_t at;         // microseconds
    const char* waits;  // after the step
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a key poll's pass, then others, before the pointer read",
       {{kPress, 0, ".w... ."},
        {kPass, 2500, ".w... ."},
        {kPass, 5000, ".w... ."},
        {kRead, 5000, "..... ."}}},
      {"no read: the pass at the longest hold lets it go",
       {{kPress, 1000, ".w... ."},
        {kPass, 1000 + hold - 1, ".w... ."},
        {kPass, 1000 + hold, "..... ."}}},
      {"the hold counts from the first press not yet read",
       {{kPress, 0, ".w... ."},
        {kPress, hold / 2, ".w... ."},
        {kUndo, hold - 10, ".w... w"},
        {kPass, hold, "..... ."}}},
      {"a press after a read is timed afresh",
       {{kPress, 0, ".w... ."},
        {kRead, 10, "..... ."},
        {kPress, hold, ".w... ."},
        {kPass, hold + 10, ".w... ."},
        {kPass, 2 * hold, "..... ."}}},
      {"passes while nothing is held change nothing",
       {{kPass, 0, "..... ."},
        {kPass, 10 * hold, "..... ."},
        {kPress, 10 * hold, ".w... ."},
        {kPass, 10 * hold + 1, ".w... ."}}},
  };
  for (const Case& c : cases) {
    HeldBackReleases held;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      switch (s.op) {
        case kPress:
          held.ButtonPressed(0, s.at);
          break;
        case kUndo:
          held.UndoBegan(s.at);
          break;
        case kPass:
          held.PassBegins(s.at);
          break;
        case kRead:
          held.ButtonsRead();
          break;
      }
      EXPECT_EQ(Waits(held), s.waits) << c.what << ", step " << i;
    }
  }
}

}  // namespace

// The driver looks at the host at each of its calls; only its position read, or a look from
// outside the driver (no new call since the last look), hands the buttons over.
TEST(HeldBackReleases, OnlyAPositionReadOrALookFromOutsideTheDriverReadsTheButtons) {
  struct Look {
    int64_t driverCalls;
    bool positionRead;
    bool stillWaits;  // the left release, after this look
  };
  struct Case {
    const char* what;
    std::vector<Look> looks;
  };
  const Case cases[] = {
      {"a position read", {{1, true, false}}},
      {"another call of the driver", {{1, false, true}, {2, false, true}}},
      {"the same call count again is a look from outside", {{1, false, true}, {1, false, false}}},
      {"a position read after other calls", {{1, false, true}, {2, true, false}}},
  };
  for (const Case& c : cases) {
    HeldBackReleases held;
    held.ButtonPressed(0, 0);
    for (const Look& look : c.looks) {
      held.PointerLooked(look.driverCalls, look.positionRead);
      EXPECT_EQ(held.ButtonReleaseWaits(0), look.stillWaits) << c.what;
    }
  }
}
