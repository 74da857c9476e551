// Quortel Paint: opens the window, runs the program, and turns its end into an exit status.
#include <cstdio>
#include <exception>
#include <memory>

#include "core/failure.h"
#include "machine/machine.h"
#include "machine/sdl/sdl_machine.h"
#include "shell/startup.h"

namespace {

// Until the pointer driver exists, the arrow simply follows the host pointer; the driver
// takes this over with its visibility counter and range.
[[noreturn]] void FollowPointer() {
  machine::Machine& host = machine::Host();
  for (;;) {
    const machine::HostPointer pointer = host.Pointer();
    host.SetArrow(true, pointer.x, pointer.y);
    host.PassSlot();
  }
}

}  // namespace

int main() {
  int status = 0;
  try {
    machine::Install(std::make_unique<machine::SdlMachine>());
    machine::SdlMachine::SkipCleanupAtExit();
    shell::StartUp();
    FollowPointer();
  } catch (const core::ProgramEnd& end) {
    status = end.status;
  } catch (const core::Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    status = 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quortel-paint: %s\n", error.what());
    status = 1;
  }
  // Closes the window and SDL before the exit.
  machine::Install(nullptr);
  return status;
}
