#pragma once
// A presented frame as a PNG: the planes in the palette's colours, and the pointer's arrow
// where the window drew it.
#include <string>

#include "machine/headless/headless_machine.h"

namespace replay {

// False with `error` set when the file cannot be written.
bool WriteFramePng(const machine::RecordedFrame& frame, const std::string& path,
                   std::string& error);

}  // namespace replay
