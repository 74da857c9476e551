#pragma once
// The one way back to the start of a run, for every fixture: a new machine (its clock, key
// buffer, pointer driver and records fresh) and all other run state as a new process has it.
#include <memory>
#include <utility>

#include "machine/machine.h"
#include "program/program.h"
#include "sound/sound.h"

// Installs a new M made from `args` over the old machine, resets all other run state, and puts
// the sound player on the speaker timer (sound waits would never end without it).
template <typename M, typename... Args>
M& FreshRun(Args&&... args) {
  auto owned = std::make_unique<M>(std::forward<Args>(args)...);
  M& host = *owned;
  machine::Install(std::move(owned));
  program::ResetRun();
  host.SetStepTimerHandler(&sound::Player());
  return host;
}
