#pragma once
// What each of the eight pages holds. Only the display page is ever shown; everything else
// reaches the eye by being copied onto it.
#include "display/display.h"

namespace shell {

// Inline, so that the tools and the program can take just these names.
inline namespace page_roles {

inline constexpr display::PageIndex kDisplayPage =
    0;  // the one shown; the canvas while a tool runs
inline constexpr display::PageIndex kMessagePage = 2;  // the text tool's entry screen
inline constexpr display::PageIndex kBlankPage = 4;    // stays all white
inline constexpr display::PageIndex kPicturePage = 5;  // the current picture
inline constexpr display::PageIndex kUndoPage = 6;     // the picture before the last stroke
inline constexpr display::PageIndex kToolbarPage = 7;  // the main screen without its marks
// Pages 1 and 3 are cleared at start and never used.

}  // namespace page_roles
}  // namespace shell
