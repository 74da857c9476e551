#include "shell/run_program.h"

#include "input/input.h"
#include "shell/startup.h"

namespace shell {

void RunProgram() {
  StartUp();
  // Start-up ends by showing the pointer.
  input::ShowPointer();
  // The main loop takes over here; until it exists the pointer is polled as it will poll it.
  for (;;) input::ReadPointer();
}

}  // namespace shell
