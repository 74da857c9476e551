#include "program/run_end.h"

#include <cstdio>
#include <exception>

#include "core/failure.h"
#include "machine/machine.h"
#include "program/recovery.h"

namespace program {

RunEnd RunToEnd(const std::function<void()>& run) {
  RunEnd end;
  bool deliberate = false;
  try {
    run();
  } catch (const core::ProgramEnd& programEnd) {
    end.status = programEnd.status;
    deliberate = programEnd.deliberate;
  } catch (const core::Failure& failure) {
    // A failure about a file (a missing intro picture) names it.
    end.message = failure.Described();
    end.status = 1;
  } catch (const std::exception& error) {
    end.message = error.what();
    end.status = 1;
  }
  if (!end.message.empty()) std::fprintf(stderr, "quortel-paint: %s\n", end.message.c_str());
  EndRecovery(deliberate);
  DisableRecovery();
  // Closes the host (the window and SDL) before the exit.
  machine::Install(nullptr);
  return end;
}

}  // namespace program
