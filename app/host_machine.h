#pragma once
// The one place the program's host is chosen; a build for another host swaps the file that
// defines this.

namespace app {

// Installs the machine the program runs on. Throws when the host cannot give one.
void InstallHostMachine();

}  // namespace app
