#pragma once
// A speaker timer handler that counts its steps, a tone sounding at each, and tells whether
// any ran off the thread that made it.
#include <atomic>
#include <thread>

#include "machine/machine.h"

class CountingTimer : public machine::StepTimerHandler {
 public:
  machine::StepOutput OnStep() override {
    steps.fetch_add(1);
    if (std::this_thread::get_id() != std::thread::id(mainThread)) offMainThread = true;
    return {440, std::nullopt};
  }
  std::atomic<int64_t> steps{0};
  std::atomic<bool> offMainThread{false};
  std::thread::id mainThread = std::this_thread::get_id();
};
