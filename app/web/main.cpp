// Quortel Paint as a web app: reads its settings from the app's address, installs the
// browser's host, runs the program in the pictures folder the browser keeps, keeps the unsaved
// picture in a folder of its own, and tells page.js how the run ended.
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "host_machine.h"
#include "machine/web/page.h"
#include "program/program.h"
#include "program/recovery.h"
#include "program/run_end.h"
#include "settings/options.h"
#include "settings/settings.h"

namespace {

// The settings the address gives (?keyboard&chord-wait=80), read as the command line reads its
// options. What is unknown or bad is left out with a warning on the console: a web app has no
// exit status to refuse it with. The window's own settings and the pictures folder change
// nothing here: the browser has its own full screen and the app keeps its pictures itself.
settings::Settings PageSettings() {
  const int length = quortel_page_query(nullptr, 0);
  std::string query(static_cast<size_t>(length) + 1, '\0');
  quortel_page_query(query.data(), length + 1);
  query.resize(static_cast<size_t>(length));
  std::vector<std::string> warnings;
  settings::Settings chosen = settings::ReadQuery(query, warnings);
  for (const std::string& warning : warnings) quortel_page_warn(warning.c_str());
  chosen.fullScreen = false;
  chosen.grab = false;
  chosen.saveDir.reset();
  return chosen;
}

}  // namespace

int main() {
  const settings::Settings chosen = PageSettings();
  try {
    // Kept in IndexedDB beside the pictures but out of LOAD's folder (page.js mounts it).
    // Without threads the copy is written in the settle, its flush waits for IndexedDB.
    program::EnableRecovery("/unsaved", program::RecoveryWriter::Inline);
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "quortel-paint: %s: unsaved pictures are not kept\n", error.what());
  }
  // A reload or a closed tab never comes back here at all.
  const program::RunEnd end = program::RunToEnd([&] {
    app::InstallHostMachine(chosen);
    quortel_page_started();
    program::RunProgram(chosen);
  });
  quortel_page_ended(end.status, end.message.c_str());
  return end.status;
}
