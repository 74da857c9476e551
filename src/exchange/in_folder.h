#pragma once
// The picture routines take plain names in the current folder only, so the programs that
// read or write a picture elsewhere run them from its folder and come back.
#include <functional>
#include <string>

namespace exchange {

// Runs `step` with `folder` the current one ("" or "." stays), then enters the current folder
// again. False with `why` set when the folder cannot be entered (then `step` does not run) or
// the current folder cannot be entered again.
bool InFolder(const std::string& folder, const std::function<void()>& step, std::string& why);

}  // namespace exchange
