#pragma once
// The program itself, above the shell and the tools: start-up, the main loop that hands each
// click to the action of its control, and the whole run on whatever machine is installed.
#include <optional>
#include <string>

#include "settings/settings.h"

namespace program {

// The mode, the glyphs, the intro, the cleared pages and the white canvases, the main screen
// and its first status marks. The pointer is still hidden.
void StartUp();

// One pass: puts in place a picture the host was handed, if one waits; reads the pointer and,
// while the left button is down, runs the action of the region under it. The right button
// plays no part here.
void MainLoopPass();
// A picture the host was handed, if one waits, as LOAD puts a picture in place, unnamed.
void PutHostPicture();
// Passes without end: the program ends inside QUIT.
[[noreturn]] void MainLoop();

// Every subsystem's state back to the start of a run, as a new process has it; the machine is
// the host's own. Works under the installed machine's audio lock.
void ResetRun();

// After start-up, with the pointer still hidden: enters the folder of the picture whose plane
// file the path names and loads it as LOAD does, the name in the name field; a path that
// names no picture, or files LOAD cannot read, get LOAD's answer to a failure.
void OpenPictureFile(const std::string& path);

// Start-up, the recovered picture put in place (when recovery is on and not --start-blank),
// the picture file given opened, then the main loop. Never returns: the run ends by throwing
// core::ProgramEnd (QUIT, the window closed) or core::Failure (a fault nothing catches, such
// as a missing intro picture).
[[noreturn]] void RunProgram(const settings::Settings& chosen,
                             const std::optional<std::string>& pictureFile = std::nullopt);

}  // namespace program
