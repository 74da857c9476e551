// In a browser the program runs as the web app.
#include <memory>

#include "host_machine.h"
#include "machine/machine.h"
#include "machine/web/web_machine.h"

namespace app {

void InstallHostMachine(const settings::Settings& chosen) {
  machine::Install(std::make_unique<machine::WebMachine>(chosen));
}

}  // namespace app
