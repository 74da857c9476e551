#include "replay/replay_run.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "core/failure.h"
#include "program/program.h"
#include "program/recovery.h"

namespace replay {

ReplayMachine& PrepareRun(Script script, const settings::Settings& chosen) {
  auto owned = std::make_unique<ReplayMachine>(std::move(script), chosen);
  ReplayMachine& host = *owned;
  // The old machine goes first: the sound state it drove is reset below.
  machine::Install(std::move(owned));
  program::ResetRun();
  return host;
}

RunOutcome RunReplay(ReplayMachine& host, const settings::Settings& chosen) {
  if (&machine::Host() != &host) throw std::logic_error("the replay machine is not installed");
  RunOutcome outcome;
  bool deliberate = false;
  try {
    program::RunProgram(chosen);
  } catch (const ScriptOver&) {
    outcome.end = RunEnd::ScriptOver;
  } catch (const core::ProgramEnd& end) {
    outcome.end = RunEnd::ProgramEnded;
    outcome.status = end.status;
    deliberate = end.deliberate;
  } catch (const ActionFailed& failed) {
    outcome.end = RunEnd::ActionFailed;
    outcome.status = 1;
    outcome.line = failed.line;
    outcome.message = failed.message;
  } catch (const core::Failure& failure) {
    outcome.end = RunEnd::Failed;
    outcome.status = 1;
    // A file error names its file, as the program's own report does.
    outcome.message = failure.Described();
  } catch (const std::exception& error) {
    outcome.end = RunEnd::Failed;
    outcome.status = 1;
    outcome.message = error.what();
  }
  // With a state folder the script's end is a window closed: the picture is kept.
  program::EndRecovery(deliberate);
  // Frames shown after the last poll, on the way out.
  try {
    host.FlushFrames();
  } catch (const ActionFailed& failed) {
    if (outcome.status == 0) outcome = {RunEnd::ActionFailed, 1, failed.line, failed.message};
  }
  return outcome;
}

void WriteSoundLog(const std::vector<machine::RecordedEntry>& log, std::ostream& out) {
  for (const machine::RecordedEntry& entry : log) {
    out << entry.step << ' ' << entry.frequency << ' ' << entry.steps << ' '
        << (entry.gap ? "gap" : "sound") << '\n';
  }
}

}  // namespace replay
