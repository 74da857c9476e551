// On the desktop the program runs in a real window, through SDL.
#include <memory>

#include "host_machine.h"
#include "machine/machine.h"
#include "machine/sdl/sdl_machine.h"

namespace app {

void InstallHostMachine(const settings::Settings& chosen) {
  machine::Install(std::make_unique<machine::SdlMachine>(chosen));
  machine::SdlMachine::SkipCleanupAtExit();
}

}  // namespace app
