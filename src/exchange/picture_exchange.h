#pragma once
// Pictures to and from PNG files, for quortel-export and quortel-import. Both work on page 0
// of the headless machine: the plane files go in and out through the picture routines, the
// PNG side is here.
#include <optional>
#include <string>
#include <string_view>

#include "exchange/page_png.h"

namespace exchange {

// The picture name a command-line argument stands for: a-z upper-cased as the name field
// does when typing; none when no picture can have it (1-7 characters of "?", "@", "A"-"Z").
std::optional<std::string> PictureNameFrom(std::string_view argument);

// Whether something of that name is there already (a dangling link counts).
bool PathExists(const std::string& path);

// How page 0 is exported: indexed in the 16 colours, 320x200 as stored, or 320n x 240n for a
// scale n, where each pixel is n wide and 1.2n tall as the 4:3 screen shows it.
PngOptions ExportPngOptions(int scale);

// Any PNG onto page 0, replacing all of it: fitted into the 4:3 screen with its own shape kept
// (a 320x200 PNG is taken as the page itself, pixel for pixel), the rest white, each pixel the
// palette colour nearest to the PNG pixels it covers. Transparency shows white. False with
// `error` set when the file is no PNG that can be read.
bool ReadPngOntoPage(const std::string& path, std::string& error);

}  // namespace exchange
