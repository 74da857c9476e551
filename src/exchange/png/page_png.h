#pragma once
// Pictures of the screen as PNG files, in the palette's colours: one writer for shots, frames,
// quortel-draw's pictures and icon and quortel-export's pictures.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "exchange/page_image.h"

namespace exchange {

// Written through an OutputFile, so a failure leaves what was at `path` as it was. False with
// `error` set when the file cannot be written.
bool WritePng(const std::string& path, const Frame& frame, const PngOptions& options,
              std::string& error);

// A text chunk: its key and its text.
struct PngText {
  const char* key;
  std::string text;
};
// Palette pixels (ImageOf with PngColours::Palette) as the bytes of an indexed PNG with these
// text chunks. False when libpng fails.
bool PalettePngBytes(const ImagePixels& image, std::span<const PngText> texts,
                     std::vector<uint8_t>& out);

}  // namespace exchange
