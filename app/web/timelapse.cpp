// The web app's time-lapse button, as functions its script calls: the current picture's
// history as the GIF quortel-export --timelapse writes of a saved one.
#include "exchange/timelapse.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <new>
#include <vector>

#include "exchange/exchange_command_line.h"
#include "shell/page_roles.h"

namespace {

std::vector<uint8_t>& Gif() {
  static std::vector<uint8_t> gif;
  return gif;
}

}  // namespace

extern "C" {

// The GIF at --scale N (0: 320x200) over `seconds`; it stays until the next call. Null for a
// value out of range or without the memory for it.
EMSCRIPTEN_KEEPALIVE const uint8_t* quortel_timelapse_gif(int scale, int seconds) {
  if (scale < 0 || scale > exchange::kLargestScale || seconds < 1 ||
      seconds > exchange::kLongestTimelapseSeconds)
    return nullptr;
  try {
    Gif() = exchange::CurrentPictureTimelapseGif(shell::kPicturePage, scale, seconds);
  } catch (const std::bad_alloc&) {
    Gif().clear();
    return nullptr;
  }
  return Gif().data();
}
EMSCRIPTEN_KEEPALIVE int quortel_timelapse_gif_size() { return static_cast<int>(Gif().size()); }

}  // extern "C"
