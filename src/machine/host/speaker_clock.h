#pragma once
// The speaker's timer on a real host. An open sound output keeps it from its own thread as it
// plays; without one, or while the output rests, the wall clock keeps it at each poll,
// silently, so every wait still behaves. Steps are counted in integers so nothing drifts.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "machine/machine.h"

namespace machine {

// A sound output that runs the speaker's steps as it plays. While it is open its lock is the
// audio lock: the steps run under it.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Takes the lock.
  virtual void SetHandler(StepTimerHandler* handler) = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // An open output wakes its thread for every buffer, silence or not, so while nothing sounds
  // it may rest (close), unless closing would lose something (a capture that starts afresh).
  virtual bool MayRest() const = 0;
  virtual bool Resting() const = 0;
  virtual void Rest() = 0;
  // False when the output cannot be opened again; it then stays at rest.
  virtual bool Wake() = 0;
  // Under the lock: steps in a row, up to the last, at which the handler said it was idle.
  virtual int64_t IdleSteps() const = 0;
  // Resting() may also turn true without Rest(), where the output's clock can stop by itself.
  // At a poll, outside the lock: before the due steps run (an output whose clock can stop by
  // itself looks at it), and after them while it keeps the time (an output without a thread
  // of its own renders what is due).
  virtual void BeforePoll() {}
  virtual void AfterPoll() {}
};

class SpeakerClock {
 public:
  // The host's monotonic clock in microseconds, and how it opens its output (nullptr: none).
  using Now = std::function<int64_t()>;
  using OpenOutput = std::function<std::unique_ptr<AudioOutput>()>;
  // An output that has had nothing to play for this long rests.
  static constexpr int64_t kIdleStepsBeforeRest = 3 * kTimerHz / kTimerTicksPerStep;
  // A sound-wait poll rests at most this long, so the wait sees the queue move.
  static constexpr int64_t kLongestWaitRest = 1000;  // microseconds

  SpeakerClock(Now now, OpenOutput open) : now_(std::move(now)), open_(std::move(open)) {}
  SpeakerClock(const SpeakerClock&) = delete;
  SpeakerClock& operator=(const SpeakerClock&) = delete;

  // The output is looked for when the program first hands over its timer. No output is no
  // reason to stop: the wall clock keeps the timer then.
  void SetStepTimerHandler(StepTimerHandler* handler);
  // The audio lock. Taking it wakes a resting output first: the program takes it to queue a
  // sound or to watch one play, and the sound must be heard.
  void Lock();
  void Unlock();

  bool OutputOpen() const { return output_ != nullptr; }
  // Whether the output's own thread keeps the timer: open and not resting.
  bool OutputKeepsTime() const { return output_ && !output_->Resting(); }

  // At a poll: runs every step the wall clock has made due, unless the output keeps the time.
  void RunDueSteps();
  // A poll: the output's own look before and after the due steps.
  void Poll();
  // At a pass: rests an open output that has had nothing to play for a while; the wall clock
  // takes the timer up from there, with no backlog of steps.
  void RestOutputIfIdle();
  // How long a sound-wait poll should rest, in microseconds: until the next step the wall clock
  // runs, kLongestWaitRest at most. A wait must not spin a core.
  int64_t WaitRest() const;

  // Closing the output waits for its thread: no step runs from there afterwards.
  void CloseOutput() { output_.reset(); }

 private:
  int64_t DueSteps() const;
  void WakeOutput();

  Now now_;
  OpenOutput open_;
  std::unique_ptr<AudioOutput> output_;
  bool outputTried_ = false;
  // The audio lock while the wall clock keeps the timer.
  std::mutex mutex_;
  StepTimerHandler* handler_ = nullptr;
  int64_t stepsRun_ = 0;         // by the wall clock
  bool outputKeptTime_ = false;  // at the last poll
};

}  // namespace machine
