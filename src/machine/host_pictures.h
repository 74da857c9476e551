#pragma once
// Pictures a host hands to the program: an image its user opened or dropped there, already
// made into a whole page of the palette's colours. The host offers one whenever it likes; the
// program takes it only where a picture may be replaced (between two passes of its main
// loop), so an offer never lands inside a tool or a command. Only the newest offer waits.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/pc/screen_format.h"

namespace machine {

struct HostPicture {
  // Colour numbers (0-15), row by row.
  std::array<uint8_t, kPageWidth * kPageHeight> colours{};
};

// A picture kept in the pictures folder: its name and when it was last saved.
struct ListedPicture {
  std::string name;
  int64_t savedMicroseconds = 0;  // since the epoch
  bool operator==(const ListedPicture&) const = default;
};
// Lists the folder's pictures in any order. A host whose pictures are not plain files in the
// current directory installs its own; without one the folder is read.
using PictureLister = std::function<std::vector<ListedPicture>()>;

class HostPictures {
 public:
  void Offer(const HostPicture& picture) { waiting_ = picture; }
  bool Waiting() const { return waiting_.has_value(); }
  std::optional<HostPicture> Take() { return std::exchange(waiting_, std::nullopt); }

  void SetLister(PictureLister lister) { lister_ = std::move(lister); }
  const PictureLister& Lister() const { return lister_; }

 private:
  std::optional<HostPicture> waiting_;
  PictureLister lister_;
};

}  // namespace machine
