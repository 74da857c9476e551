// Quortel Paint: installs its host, runs the program, and turns its end into an exit status.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "core/failure.h"
#include "host_machine.h"
#include "machine/machine.h"
#include "program/program.h"

namespace {

constexpr int kUsageStatus = 2;

// The one argument is a picture's plane file to open after the intro, as a double-click on it
// gives. Words starting with "-" are kept for options.
bool ReadPictureArgument(int argc, char** argv, std::optional<std::string>& picture) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: quortel-paint [NAME0.GRA]\n");
    return false;
  }
  if (argc == 2) picture = argv[1];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> picture;
  if (!ReadPictureArgument(argc, argv, picture)) return kUsageStatus;
  int status = 0;
  try {
    app::InstallHostMachine();
    program::RunProgram(picture);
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
