#pragma once
// Previews of pictures for file managers: a picture's plane files drawn as quortel-export
// draws them, at a size that fits the one asked for.
#include <string>

#include "exchange/png/page_png.h"

namespace exchange {

inline constexpr int kSmallestThumbnail = 4;
inline constexpr int kLargestThumbnail = 1 << 16;

// How a preview of at most size x size pixels is drawn: as quortel-export --scale n for the
// largest n (1-10) with 320n <= size; below 320, the same 4:3 drawing size pixels wide and
// 3/4 of that tall.
PngOptions ThumbnailPngOptions(int size);

// Reads the picture that the plane file `input` (any of NAME0.GRA ... NAME3.GRA, or of an
// intro picture's NAME0.ART ... NAME3.ART) belongs to
// and writes its preview as `output`, through a temporary file in the output's folder that is
// synced and renamed over it; an empty plain file of the user's at `output` (one a thumbnail
// service made and holds open) is written in place instead. False with `error` set, and nothing
// written, when the set is incomplete or damaged or the preview cannot be written.
bool WriteThumbnail(const std::string& input, int size, const std::string& output,
                    std::string& error);

}  // namespace exchange
