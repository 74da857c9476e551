#pragma once
// The one place the program's host is chosen; a build for another host swaps the file that
// defines this.

#include "settings/settings.h"

namespace app {

// Installs the machine the program runs on, as the settings ask. Throws when the host cannot
// give one.
void InstallHostMachine(const settings::Settings& chosen);

}  // namespace app
