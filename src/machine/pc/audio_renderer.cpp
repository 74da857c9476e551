#include "machine/pc/audio_renderer.h"

namespace machine {

AudioRenderer::AudioRenderer(int sampleRate)
    : rate_(sampleRate), unitsPerStep_(sampleRate * kTimerTicksPerStep), speaker_(sampleRate) {}

void AudioRenderer::Resume(int64_t samples, int64_t steps) {
  samples_ = samples;
  steps_ = steps;
  // A step still owed (its boundary inside the period of the last sample before) runs at the
  // start of the first sample.
  accumulator_ = samples * kTimerHz - steps * unitsPerStep_;
}

void AudioRenderer::Render(StepTimerHandler* handler, float* out, int count) {
  for (int i = 0; i < count; ++i) {
    accumulator_ += kTimerHz;
    if (accumulator_ >= unitsPerStep_) {
      accumulator_ -= unitsPerStep_;
      ++steps_;
      // The boundary lies `accumulator_` units before the end of this sample's period.
      if (accumulator_ < Speaker::kUnitsPerSample) {
        speaker_.Run(Speaker::kUnitsPerSample - accumulator_);
      }
      const StepOutput step =
          handler ? handler->OnStep()
                  : StepOutput{.frequency = 0, .started = std::nullopt, .idle = true};
      idleSteps_ = step.idle ? idleSteps_ + 1 : 0;
      speaker_.SetFrequency(step.frequency);
    }
    out[i] = speaker_.EndSample();
  }
  samples_ += count;
}

}  // namespace machine
