#pragma once
// One of the programs run as a person would from a shell, in a folder of the test's own.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "file_contents.h"

struct CommandResult {
  int status = -1;  // the exit status; -1 when it did not exit by itself
  std::string out;  // what it wrote to standard output
  std::string err;  // and to standard error
};

// Runs `command` through the shell with `folder` the current one. What it writes goes through
// files there that are gone again afterwards, so the folder holds only what the program made.
inline CommandResult RunCommandIn(const std::filesystem::path& folder, const std::string& command) {
  const std::filesystem::path out = folder / "..out", err = folder / "..err";
  const std::string line = "cd '" + folder.string() + "' && " + command + " >'" + out.string() +
                           "' 2>'" + err.string() + "'";
  const int status = std::system(line.c_str());
  CommandResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileContents(out),
                       FileContents(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}
