#include "machine/host/speaker_clock.h"

#include <algorithm>

namespace machine {

void SpeakerClock::SetStepTimerHandler(StepTimerHandler* handler) {
  if (handler && !output_ && !outputTried_) {
    outputTried_ = true;
    output_ = open_();
  }
  if (output_) output_->SetHandler(handler);
  std::lock_guard lock(mutex_);
  handler_ = handler;
}

void SpeakerClock::Lock() {
  if (output_ && output_->Resting()) WakeOutput();
  if (OutputKeepsTime()) {
    output_->Lock();
  } else {
    mutex_.lock();
  }
}

void SpeakerClock::Unlock() {
  if (OutputKeepsTime()) {
    output_->Unlock();
  } else {
    mutex_.unlock();
  }
}

int64_t SpeakerClock::DueSteps() const {
  return now_() * kTimerHz / (kTimerTicksPerStep * 1000000);
}

void SpeakerClock::RunDueSteps() {
  if (OutputKeepsTime()) {
    outputKeptTime_ = true;
    return;
  }
  const int64_t due = DueSteps();
  std::lock_guard lock(mutex_);
  // An output whose clock stopped by itself (the web app's audio suspended by the browser) ran
  // the steps until then: the wall clock goes on from now, with no backlog.
  if (outputKeptTime_) stepsRun_ = due;
  outputKeptTime_ = false;
  for (; stepsRun_ < due; ++stepsRun_) {
    if (handler_) handler_->OnStep();
  }
}

void SpeakerClock::Poll() {
  if (output_) output_->BeforePoll();
  RunDueSteps();
  if (OutputKeepsTime()) output_->AfterPoll();
}

void SpeakerClock::RestOutputIfIdle() {
  if (!OutputKeepsTime() || !output_->MayRest()) return;
  output_->Lock();
  const bool idle = output_->IdleSteps() >= kIdleStepsBeforeRest;
  output_->Unlock();
  if (!idle) return;
  output_->Rest();
  std::lock_guard lock(mutex_);
  stepsRun_ = DueSteps();
  outputKeptTime_ = false;
}

void SpeakerClock::WakeOutput() {
  // The steps due so far run by the wall clock; the output goes on from there.
  RunDueSteps();
  // An output that was there and cannot be opened again leaves the wall clock in charge.
  if (!output_->Wake()) output_.reset();
}

int64_t SpeakerClock::WaitRest() const {
  if (OutputKeepsTime()) return kLongestWaitRest;
  // The next step boundary, rounded up to a whole microsecond.
  const int64_t next = ((stepsRun_ + 1) * kTimerTicksPerStep * 1000000 + kTimerHz - 1) / kTimerHz;
  return std::min(kLongestWaitRest, std::max<int64_t>(0, next - now_()));
}

}  // namespace machine
