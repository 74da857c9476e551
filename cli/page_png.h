#pragma once
// The shown page as a PNG in the 16-colour palette.
#include <string>

namespace cli {

// Writes the display's visual page; false with `error` set when the file cannot be written.
bool WriteVisualPagePng(const std::string& path, std::string& error);

}  // namespace cli
