// A kiosk's window on SDL's window-less "dummy" driver: its close does not end the program,
// SIGTERM and SIGINT (which SDL turns into a quit) still do.
#if __has_include(<SDL.h>)
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/failure.h"
#include "machine/sdl/sdl_machine.h"

namespace {

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

TEST(SdlNoQuit, TheWindowsCloseIsIgnoredButNotAQuit) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  settings::Settings kiosk;
  kiosk.noQuit = true;
  machine::SdlMachine sdl(kiosk);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(close);
  EXPECT_NO_THROW(for (int i = 0; i < 5; ++i) sdl.PassSlot());
  Push(close);
  EXPECT_NO_THROW(sdl.WaitPoll());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_THROW(sdl.PassSlot(), core::ProgramEnd);
}

}  // namespace
#endif
