// The sound queue and its player. The player runs at every step boundary of the speaker's
// timer, on whatever thread keeps the machine's time, with the audio lock held; the program's
// side takes the same lock for every look at the queue, so an append never meets a take.
#include <optional>

#include "sound/sound_state.h"

namespace sound {

namespace {

bool WaitCanEnd(const SoundState& s) { return (s.waitingEntries | s.stepsLeft) < 2; }

class QueuePlayer : public machine::StepTimerHandler {
 public:
  machine::StepOutput OnStep() override {
    const machine::StepOutput out = Step();
    if (WaitCanEnd(State())) ++State().waitOpenings;
    return out;
  }

 private:
  static machine::StepOutput Step() {
    SoundState& s = State();
    if (s.stepsLeft > 0 && --s.stepsLeft > 0) return {s.frequency, std::nullopt};
    // Nothing playing, or the entry has just run out: the next one starts in this same step.
    SoundQueue& q = s.queue;
    if (!s.running || q.count == 0) {
      s.running = false;
      s.frequency = 0;
      return {.frequency = 0, .started = std::nullopt, .idle = true};
    }
    const QueueEntry entry = q.entries[q.first];
    q.first = (q.first + 1) % kQueueSize;
    --q.count;
    if (!entry.gap) --s.waitingEntries;
    s.stepsLeft = entry.steps;
    s.frequency = entry.frequency;
    return {entry.frequency, machine::EntryStart{entry.frequency, entry.steps, entry.gap}};
  }
};

QueuePlayer player;

}  // namespace

SoundState& State() {
  static SoundState state;
  return state;
}

machine::StepTimerHandler& Player() { return player; }

void Append(const QueueEntry& entry) {
  machine::Machine& host = machine::Host();
  for (;;) {
    {
      machine::AudioLock lock(host);
      SoundState& s = State();
      SoundQueue& q = s.queue;
      if (q.count < kQueueSize) {
        q.entries[(q.first + q.count) % kQueueSize] = entry;
        ++q.count;
        if (!entry.gap) ++s.waitingEntries;
        return;
      }
      s.running = true;
    }
    host.WaitPoll();
  }
}

void StartPlayback() {
  machine::AudioLock lock(machine::Host());
  State().running = true;
}

void ForegroundWait() {
  machine::Machine& host = machine::Host();
  std::optional<unsigned long long> openingsAtStart;
  for (;;) {
    {
      machine::AudioLock lock(host);
      const SoundState& s = State();
      if (WaitCanEnd(s)) return;
      if (!openingsAtStart) openingsAtStart = s.waitOpenings;
      if (s.waitOpenings != *openingsAtStart) return;  // it could end at a step run meanwhile
    }
    host.WaitPoll();
  }
}

void StopAll() {
  machine::AudioLock lock(machine::Host());
  SoundState& s = State();
  s.queue = SoundQueue{};
  s.waitingEntries = 0;
  s.stepsLeft = 0;
  s.frequency = 0;
  s.running = false;
}

void Reset() {
  StopAll();
  State().tune = TuneState{};
}

const TuneState& Tune() { return State().tune; }

int WaitingEntries() {
  machine::AudioLock lock(machine::Host());
  return State().waitingEntries;
}

int StepsLeft() {
  machine::AudioLock lock(machine::Host());
  return State().stepsLeft;
}

}  // namespace sound
