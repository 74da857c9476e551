// Quortel Paint in a web page: installs the page's host, runs the program in the pictures
// folder the page keeps, and tells the page how the run ended.
#include <exception>
#include <string>

#include "core/failure.h"
#include "host_machine.h"
#include "machine/machine.h"
#include "machine/web/page.h"
#include "program/program.h"
#include "settings/settings.h"

int main() {
  int status = 0;
  std::string message;
  // The page has no settings of its own yet: it runs as the program does with none.
  const settings::Settings chosen;
  try {
    app::InstallHostMachine(chosen);
    quortel_page_started();
    program::RunProgram(chosen);
  } catch (const core::ProgramEnd& end) {
    status = end.status;
  } catch (const core::Failure& failure) {
    // A failure about a file (a missing intro picture) names it.
    message = failure.detail().empty() ? failure.what() : failure.detail() + ": " + failure.what();
    status = 1;
  } catch (const std::exception& error) {
    message = error.what();
    status = 1;
  }
  machine::Install(nullptr);
  quortel_page_ended(status, message.c_str());
  return status;
}
