// Quortel Paint in a web page: installs the page's host, runs the program in the pictures
// folder the page keeps, keeps the unsaved picture in a folder of its own, and tells the page
// how the run ended.
#include <cstdio>
#include <exception>
#include <string>
#include <system_error>

#include "core/failure.h"
#include "host_machine.h"
#include "machine/machine.h"
#include "machine/web/page.h"
#include "program/program.h"
#include "program/recovery.h"
#include "settings/settings.h"

int main() {
  int status = 0;
  // Only QUIT ends on purpose; a reload or a closed tab never comes back here at all.
  bool deliberate = false;
  std::string message;
  // The page has no settings of its own yet: it runs as the program does with none.
  const settings::Settings chosen;
  try {
    // Kept in IndexedDB beside the pictures but out of LOAD's folder (page.js mounts it).
    // Without threads the copy is written in the settle, its flush waits for IndexedDB.
    program::EnableRecovery("/unsaved", program::RecoveryWriter::Inline);
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "quortel-paint: %s: unsaved pictures are not kept\n", error.what());
  }
  try {
    app::InstallHostMachine(chosen);
    quortel_page_started();
    program::RunProgram(chosen);
  } catch (const core::ProgramEnd& end) {
    status = end.status;
    deliberate = end.deliberate;
  } catch (const core::Failure& failure) {
    // A failure about a file (a missing intro picture) names it.
    message = failure.Described();
    status = 1;
  } catch (const std::exception& error) {
    message = error.what();
    status = 1;
  }
  program::EndRecovery(deliberate);
  program::DisableRecovery();
  machine::Install(nullptr);
  quortel_page_ended(status, message.c_str());
  return status;
}
