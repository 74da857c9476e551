// Quortel Paint: installs its host, runs the program, and turns its end into an exit status.
#include <cstdio>
#include <exception>

#include "core/failure.h"
#include "host_machine.h"
#include "machine/machine.h"
#include "program/program.h"

int main() {
  int status = 0;
  try {
    app::InstallHostMachine();
    program::RunProgram();
  } catch (const core::ProgramEnd& end) {
    status = end.status;
  } catch (const core::Failure& failure) {
    // A failure about a file (a missing intro picture) names it.
    if (failure.detail().empty())
      std::fprintf(stderr, "%s\n", failure.what());
    else
      std::fprintf(stderr, "quortel-paint: %s: %s\n", failure.detail().c_str(), failure.what());
    status = 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quortel-paint: %s\n", error.what());
    status = 1;
  }
  // Closes the host (the window and SDL) before the exit.
  machine::Install(nullptr);
  return status;
}
