#pragma once
// A player reduced to a fixed list of entries, for tests of what keeps the speaker's time.
#include <utility>
#include <vector>

#include "machine/machine.h"

namespace testing_timer {

struct Entry {
  int frequency = 0;
  int steps = 0;
};

// The first entry starts at the first step boundary, each one follows the last without a
// gap, then silence.
class ScriptedTimer : public machine::StepTimerHandler {
 public:
  explicit ScriptedTimer(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  machine::StepOutput OnStep() override {
    ++steps;
    machine::StepOutput out;
    if (left_ == 0 && next_ < entries_.size()) {
      current_ = entries_[next_++];
      left_ = current_.steps;
      out.started = machine::EntryStart{current_.frequency, current_.steps, false};
    }
    if (left_ == 0) return out;
    --left_;
    out.frequency = current_.frequency;
    return out;
  }

  int64_t steps = 0;

 private:
  std::vector<Entry> entries_;
  size_t next_ = 0;
  Entry current_;
  int left_ = 0;
};

}  // namespace testing_timer
