#pragma once
// Which looks at the host's pointer hand the buttons to the program. The driver looks at the
// host at every call, but only a position read hands the buttons over; a look from outside
// the driver reads them too.
#include <cstdint>

namespace machine {

class ButtonReads {
 public:
  // The pointer was looked at, the driver having taken `driverCalls` calls so far, its last
  // one a position read or not. True when this look read the buttons.
  bool Looked(int64_t driverCalls, bool positionRead) {
    const bool driverCall = driverCalls != driverCallsSeen_;
    driverCallsSeen_ = driverCalls;
    return !driverCall || positionRead;
  }

 private:
  int64_t driverCallsSeen_ = 0;  // the driver's calls when it last looked at the pointer
};

}  // namespace machine
