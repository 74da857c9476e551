#pragma once
// Ratios between benchmarks measured in the same run, printed after all of them.
#include <string>

namespace bench {

// After the run, prints ours / peer (by mean real time per iteration) beside the target.
// target <= 0 means the ratio is only reported. Returns a value so it can set a static.
bool AddRatio(const std::string& title, const std::string& ours, const std::string& peer,
              double target);

}  // namespace bench
