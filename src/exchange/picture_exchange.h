#pragma once
// What quortel-export and quortel-import take from their operands. Both work on page 0 of the
// headless machine: the plane files go in and out through the picture routines, the PNG side
// is in exchange/png.
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// The picture name a command-line argument stands for: a-z upper-cased as the name field
// does when typing; none when no picture can have it (1-7 characters of "?", "@", "A"-"Z").
std::optional<std::string> PictureNameFrom(std::string_view argument);

// Whether something of that name is there already (a dangling link counts).
bool PathExists(const std::string& path);

}  // namespace exchange
