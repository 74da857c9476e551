#pragma once
// The one way back to the start of a run, for every fixture: a new machine (its clock, key
// buffer, pointer driver and records fresh) and all other run state as a new process has it.
#include <memory>
#include <utility>

#include "machine/machine.h"
#include "replay/replay_run.h"
#include "sound/sound.h"
#include "tools/tools.h"

// Everything but the machine back to the start of a run. Works under the installed machine's
// audio lock, so the machine to run on is installed first.
inline void ResetRunState() {
  // The random sequence, the display, input, sound and shell, as a replay starts its run.
  replay::ResetProgramState();
  // The tools' stores outlive a stroke: the last cut block, the last fill's seeds.
  tools::BlockBuffer() = {};
  std::construct_at(&tools::TheFillStack());  // in place: far too big for a temporary
}

// Installs a new M made from `args` over the old machine, resets all other run state, and puts
// the sound player on the speaker timer (sound waits would never end without it).
template <typename M, typename... Args>
M& FreshRun(Args&&... args) {
  auto owned = std::make_unique<M>(std::forward<Args>(args)...);
  M& host = *owned;
  machine::Install(std::move(owned));
  ResetRunState();
  host.SetStepTimerHandler(&sound::Player());
  return host;
}
