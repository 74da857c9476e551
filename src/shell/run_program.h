#pragma once
// The whole program on whatever machine is installed: start-up, then the main loop.

namespace shell {

// Never returns: the run ends by throwing core::ProgramEnd (QUIT, the window closed) or
// core::Failure (a fault nothing catches, such as a missing intro picture).
[[noreturn]] void RunProgram();

}  // namespace shell
