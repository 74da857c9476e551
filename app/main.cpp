// Quortel Paint: reads its settings, installs its host, keeps the unsaved picture for the next
// start, runs the program, and turns its end into an exit status.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/failure.h"
#include "host_machine.h"
#include "machine/machine.h"
#include "program/program.h"
#include "program/recovery.h"
#include "settings/options.h"

namespace {

// Without a usable state folder the program still runs; it only cannot keep the picture.
void KeepUnsavedPictures() {
  const std::filesystem::path folder = program::UserRecoveryFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "quortel-paint: no HOME: unsaved pictures are not kept\n");
    return;
  }
  try {
    program::EnableRecovery(folder);
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "quortel-paint: %s: unsaved pictures are not kept\n", error.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  settings::Request request = settings::ReadRequest(args, settings::ProcessEnvironment());
  if (const std::optional<int> status = settings::AnswerInstead(request)) return *status;
  std::string why;
  if (!settings::EnterPicturesFolder(request, why)) {
    std::fprintf(stderr, "quortel-paint: cannot use the pictures folder %s\n", why.c_str());
    return 1;
  }
  int status = 0;
  // Only QUIT ends on purpose; every other end keeps the picture.
  bool deliberate = false;
  try {
    KeepUnsavedPictures();
    app::InstallHostMachine(request.settings);
    program::RunProgram(request.settings, request.picture);
  } catch (const core::ProgramEnd& end) {
    status = end.status;
    deliberate = end.deliberate;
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
  // Written (or removed) and on the disk before the window goes.
  program::EndRecovery(deliberate);
  program::DisableRecovery();
  // Closes the host (the window and SDL) before the exit.
  machine::Install(nullptr);
  return status;
}
