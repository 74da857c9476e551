#pragma once
// How a run of the program ends, the same for every main: the end turned into an exit status,
// a failure reported one way, the unsaved picture written (or removed) and the host closed.
#include <functional>
#include <string>

namespace program {

struct RunEnd {
  int status = 0;
  // What ended it when it failed ("MORVIX2.ART: File not found"); empty otherwise.
  std::string message;
};

// Runs `run` (the host installed and the program run in it) to its end. A failure is reported
// on stderr as "quortel-paint: " and its message. Only QUIT ends on purpose: every other end
// keeps the unsaved picture, which is written (or removed) and on the disk before the host,
// and with it the window, goes.
RunEnd RunToEnd(const std::function<void()>& run);

}  // namespace program
