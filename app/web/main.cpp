// Quortel Paint as a web app: reads its settings from the app's address, installs the
// browser's host, runs the program in the pictures folder the browser keeps (each SAVE kept
// there as it finishes), keeps the unsaved picture in a folder of its own, and tells page.js
// how the run ended.
#include <cstdio>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "host_machine.h"
#include "machine/web/page.h"
#include "pictures/pictures.h"
#include "program/program.h"
#include "program/recovery.h"
#include "program/run_end.h"
#include "settings/options.h"
#include "settings/settings.h"

namespace {

// The settings the address gives (?keyboard&chord-wait=80), read as the command line reads its
// options. What is unknown or bad is left out with a warning in the margin: a web app has no
// exit status to refuse it with. The window's own settings and the pictures folder are left
// out too, and said so: the browser has its own full screen and the app keeps its pictures.
settings::Settings PageSettings() {
  const int length = quortel_page_query(nullptr, 0);
  std::string query(static_cast<size_t>(length) + 1, '\0');
  quortel_page_query(query.data(), length + 1);
  query.resize(static_cast<size_t>(length));
  std::vector<std::string> warnings;
  settings::Settings chosen = settings::ReadQuery(query, warnings);
  const settings::Settings plain;
  const auto leaveOut = [&](bool asked, const char* name) {
    if (asked) warnings.push_back(std::string("'") + name + "' is not for the web app: ignored");
  };
  leaveOut(chosen.fullScreen != plain.fullScreen, "fullscreen");
  leaveOut(chosen.grab != plain.grab, "grab");
  leaveOut(chosen.saveDir != plain.saveDir, "savedir");
  for (const std::string& warning : warnings) quortel_page_warn(warning.c_str());
  chosen.fullScreen = plain.fullScreen;
  chosen.grab = plain.grab;
  chosen.saveDir = plain.saveDir;
  return chosen;
}

// A SAVE is done once the browser's storage holds the picture: the folder is only this tab's
// memory.
int KeepInBrowser(std::span<const pictures::FileToSave> files) {
  std::vector<const char*> names;
  std::vector<const uint8_t*> bytes;
  std::vector<int32_t> sizes;
  for (const pictures::FileToSave& file : files) {
    names.push_back(file.name.c_str());
    bytes.push_back(file.bytes.data());
    sizes.push_back(static_cast<int32_t>(file.bytes.size()));
  }
  return quortel_page_keep_files(static_cast<int>(files.size()), names.data(), bytes.data(),
                                 sizes.data());
}

}  // namespace

int main() {
  const settings::Settings chosen = PageSettings();
  pictures::SetFileSetKeeper(KeepInBrowser);
  try {
    // Kept in IndexedDB beside the pictures but out of LOAD's folder (storage.js fills it).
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
