// The web app's settings from its address: the command line's options by the same table, `name`
// for a switch and `name=value` for a value; what is unknown or bad is left out with a warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/options.h"
#include "settings/settings.h"

namespace {

using settings::Settings;

TEST(ReadQuery, TakesTheCommandLinesOptionsAndLeavesOutWhatIsWrong) {
  struct Case {
    const char* query;
    Settings expected;
    std::vector<std::string> warnings;
  };
  Settings keyboardWait;
  keyboardWait.keyboard = true;
  keyboardWait.chordWaitMs = 80;
  Settings drag;
  drag.clickToDrag = true;
  Settings smoothSilent;
  smoothSilent.smoothStrokes = true;
  smoothSilent.noSound = true;
  Settings named;
  named.autoName = true;
  named.saveOver = settings::SaveOver::Ask;
  const Case cases[] = {
      {"", {}, {}},
      {"?", {}, {}},
      {"?keyboard&chord-wait=80", keyboardWait, {}},
      // Empty parts, and a percent-encoded name.
      {"?&click%2Dto%2Ddrag&", drag, {}},
      {"?smooth-strokes&nosound", smoothSilent, {}},
      {"?auto-name&save-over=ask", named, {}},
      {"?save-over=over&click-to-drag",
       drag,
       {"option '--save-over': 'over' is not yes, new or ask (in the address): ignored"}},
      {"?chord-wait=2000&click-to-drag",
       drag,
       {"option '--chord-wait': '2000' is not a number of milliseconds from 0 to 1000 (in the "
        "address): ignored"}},
      {"?chord-wait&click-to-drag",
       drag,
       {"option '--chord-wait' needs a value (MS) (in the address): ignored"}},
      {"?keyboard=yes&click-to-drag",
       drag,
       {"option '--keyboard' takes no value (in the address): ignored"}},
      // Neither an option nor one of the command line's actions.
      {"?frames&help&click-to-drag",
       drag,
       {"unknown setting 'frames' in the address: ignored",
        "unknown setting 'help' in the address: ignored"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    EXPECT_EQ(settings::ReadQuery(c.query, warnings), c.expected) << c.query;
    EXPECT_EQ(warnings, c.warnings) << c.query;
  }
}

}  // namespace
