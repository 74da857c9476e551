#pragma once
// Pictures of the screen as PNG files, in the palette's colours: one writer for shots, frames,
// quortel-draw's pictures and icon and quortel-export's pictures.
#include <string>

#include "exchange/page_image.h"

namespace exchange {

// Written through an OutputFile, so a failure leaves what was at `path` as it was. False with
// `error` set when the file cannot be written.
bool WritePng(const std::string& path, const Frame& frame, const PngOptions& options,
              std::string& error);

}  // namespace exchange
