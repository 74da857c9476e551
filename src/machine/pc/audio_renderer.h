#pragma once
// Turns output samples into speaker steps and steps into sound: the one way the timer is kept
// wherever samples are made (the audio device, the headless capture, tune rendering).
#include <cstdint>

#include "machine/machine.h"
#include "machine/pc/speaker.h"

namespace machine {

class AudioRenderer {
 public:
  explicit AudioRenderer(int sampleRate);

  // Renders `count` samples. Each sample adds 1193180 to an accumulator; when it reaches
  // sampleRate * 2048 that much is taken off and one step runs: handler->OnStep() (none: the
  // step passes in silence). The new tone starts at the step's exact moment inside the sample.
  void Render(StepTimerHandler* handler, float* out, int count);

  // Goes on from a timeline `samples` samples in with `steps` steps already run, so that the
  // next step runs at the first sample whose period reaches step boundary steps + 1.
  void Resume(int64_t samples, int64_t steps);

  int SampleRate() const { return rate_; }
  int64_t StepsRun() const { return steps_; }
  int64_t SamplesRendered() const { return samples_; }
  // Steps in a row, up to the last, at which the handler said it was idle.
  int64_t IdleSteps() const { return idleSteps_; }

 private:
  int rate_;
  int64_t unitsPerStep_;  // sampleRate * 2048, in the accumulator's units
  int64_t accumulator_ = 0;
  int64_t steps_ = 0;
  int64_t samples_ = 0;
  int64_t idleSteps_ = 0;
  Speaker speaker_;
};

}  // namespace machine
