#pragma once
// The headless machine with a person at it: after every pass slot and every sound-wait poll
// it carries out the script's actions that have fallen due on the virtual clock, and when the
// script is over it unwinds the program.
#include <cstddef>
#include <filesystem>
#include <string>

#include "machine/headless/headless_machine.h"
#include "replay/replay_script.h"

namespace replay {

// Thrown from the machine when the script is over. It is none of the program's own
// exceptions, so nothing in the program catches it.
struct ScriptOver {};

// An action that could not be carried out (a shot or plane files that cannot be written):
// thrown past the program, which must not take it for one of its own file errors.
struct ActionFailed {
  int line = 0;
  std::string message;
};

class ReplayMachine : public machine::HeadlessMachine {
 public:
  // The hand's settings as the program's command line gives them.
  explicit ReplayMachine(Script script, const settings::Settings& chosen = {});

  void PassSlot() override;
  void WaitPoll() override;

  // Every presented frame goes to DIR/000001.png, DIR/000002.png ... as it comes.
  void WriteFramesTo(const std::filesystem::path& directory);
  // Writes the frames shown since the last poll (the run calls this once it has ended).
  void FlushFrames();
  size_t FramesWritten() const { return framesWritten_; }

 private:
  void CarryOutDueActions();
  void CarryOut(const TimedAction& timed);

  Script script_;
  size_t next_ = 0;
  std::filesystem::path framesDirectory_;
  size_t framesWritten_ = 0;
};

}  // namespace replay
