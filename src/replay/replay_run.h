#pragma once
// Running the program from a script: a fresh start as a new process would have it, the run to
// the script's end (or the program's), and the sound it made.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "machine/headless/headless_machine.h"
#include "replay/replay_machine.h"
#include "replay/replay_script.h"
#include "settings/settings.h"

namespace replay {

// Installs a replay machine for the script on freshly reset program state. It stays installed
// after the run, so its frames and sound log can be looked at.
ReplayMachine& PrepareRun(Script script);

enum class RunEnd {
  ScriptOver,    // the script ended while the program ran on
  ProgramEnded,  // the program ended itself (QUIT)
  Failed,        // a failure nothing in the program caught
  ActionFailed,  // the script asked for something that could not be done
};

struct RunOutcome {
  RunEnd end = RunEnd::ScriptOver;
  int status = 0;       // the exit status the program would give
  int line = 0;         // the script line of a failed action (0 for frames)
  std::string message;  // of a failure
};

// Runs the program in the current directory on `host` (installed by PrepareRun), as the
// settings ask; those of the window (full screen, grab, sound) and the pictures folder change
// nothing here.
RunOutcome RunReplay(ReplayMachine& host, const settings::Settings& chosen = {});

// One line per entry that started: its step, frequency, steps, and "sound" or "gap".
void WriteSoundLog(const std::vector<machine::RecordedEntry>& log, std::ostream& out);

}  // namespace replay
