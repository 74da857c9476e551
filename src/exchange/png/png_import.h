#pragma once
// A PNG file onto page 0, for quortel-import: read whole, decoded by libpng over white, then
// fitted as every image is (exchange/picture_fit.h).
#include <string>

namespace exchange {

// Any PNG onto page 0, replacing all of it: fitted into the 4:3 screen with its own shape kept
// (a 320x200 PNG is taken as the page itself, pixel for pixel), the rest white, each pixel the
// palette colour nearest to the PNG pixels it covers. Transparency shows white. False with
// `error` set when the file is no PNG that can be read.
bool ReadPngOntoPage(const std::string& path, std::string& error);

}  // namespace exchange
