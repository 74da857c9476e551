#pragma once
// Pictures a host hands to the program: an image its user opened or dropped there, already
// made into a whole page of the palette's colours. The host offers one whenever it likes; the
// program takes it only where a picture may be replaced (between two passes of its main
// loop), so an offer never lands inside a tool or a command. Only the newest offer waits.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "machine/pc/screen_format.h"

namespace machine {

struct HostPicture {
  // Colour numbers (0-15), row by row.
  std::array<uint8_t, kPageWidth * kPageHeight> colours{};
};

class HostPictures {
 public:
  void Offer(const HostPicture& picture) { waiting_ = picture; }
  bool Waiting() const { return waiting_.has_value(); }
  std::optional<HostPicture> Take() { return std::exchange(waiting_, std::nullopt); }

 private:
  std::optional<HostPicture> waiting_;
};

}  // namespace machine
