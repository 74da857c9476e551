// Quortel Paint: reads its settings, installs its host, keeps the unsaved picture for the next
// start, runs the program, and turns its end into an exit status.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "exchange/png/cached_thumbnails.h"
#include "host_machine.h"
#include "printing/picture_printer.h"
#include "program/printing.h"
#include "program/program.h"
#include "program/recovery.h"
#include "program/run_end.h"
#include "settings/options.h"
#include "shell/picture_settled.h"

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

// File managers find the picture's preview ready, even those whose sandbox will not let our
// thumbnailer see all four files. A preview that cannot be written is no concern of the child.
void WriteThumbnails(const std::string& name) { exchange::WritePictureThumbnails(name); }

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  settings::Request request = settings::ReadRequest(args, settings::ProcessEnvironment());
  const std::string_view name = settings::ProgramName(argc > 0 ? argv[0] : "");
  if (const std::optional<int> status = settings::AnswerInstead(request, name)) return *status;
  std::string why;
  if (!settings::EnterPicturesFolder(request, why)) {
    std::fprintf(stderr, "quortel-paint: cannot use the pictures folder %s\n", why.c_str());
    return 1;
  }
  program::SetPrintService(printing::MakePicturePrinter("quortel-paint", request.settings.printer,
                                                        printing::Sending::InBackground));
  const int status = program::RunToEnd([&] {
                       KeepUnsavedPictures();
                       if (!request.settings.noThumbnails)
                         shell::SetPictureSavedListener(WriteThumbnails);
                       app::InstallHostMachine(request.settings);
                       program::RunProgram(request.settings, request.picture);
                     }).status;
  // A print just asked for still goes out before the program ends.
  program::SetPrintService(nullptr);
  return status;
}
