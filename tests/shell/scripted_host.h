#pragma once
// A headless machine that runs a hook at every pass slot (after the clock moved on), so a
// test can type, move the pointer or stop a loop that would never end, pass by pass.
#include <cstdint>
#include <functional>
#include <utility>

#include "machine/headless/headless_machine.h"

class ScriptedHost : public machine::HeadlessMachine {
 public:
  // Called with the number of pass slots since `firstPass`, this one included.
  std::function<void(int64_t pass)> onPass;
  // Pass slots before this many are not counted: what set-up used.
  int64_t firstPass = 0;
  // What the machine says of the left press read next, as a finger's host would: a take-back
  // is said once, at the first ask.
  PressFate fate = PressFate::kSure;

  PressFate LeftPressFate() override {
    return fate == PressFate::kTakenBack ? std::exchange(fate, PressFate::kSure) : fate;
  }

  void PassSlot() override {
    HeadlessMachine::PassSlot();
    if (onPass) onPass(PassSlots() - firstPass);
  }
};

// Thrown from a hook to leave the loop under test.
struct StopRun {};
