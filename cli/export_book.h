#pragma once
// quortel-export's pictures of a whole folder: --book OUT.pdf (an art book) and --all DIR (a
// PNG of each picture).

namespace cli {

// Whether the command line asks for a book or for all pictures.
bool AsksForFolder(int argc, char** argv);
// Runs it; the exit status.
int ExportFolder(int argc, char** argv);

// quortel-export --help's usage lines for it.
inline constexpr const char* kFolderSynopsis =
    "--book OUT.pdf [--force] [NAME...]\n"
    "       quortel-export --all DIR [--scale N] [--force]";

}  // namespace cli
