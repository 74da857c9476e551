#pragma once
// The program's start-up: the mode, the cleared pages and the white canvases.

namespace shell {

void StartUp();

}  // namespace shell
