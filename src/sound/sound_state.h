#pragma once
// The sound subsystem's one state and the queue operations tones and tunes share.
#include <array>

#include "sound/sound.h"

namespace sound {

// The longest entry, in steps of 2048/1193180 s.
inline constexpr int kMaxSteps = 65535;

struct QueueEntry {
  int frequency = 0;  // Hz, 0 for silence
  int steps = 0;
  bool gap = false;  // the silence articulation puts after a note; not a sounding entry
};

// Entries not yet started, first in first out, in a ring.
struct SoundQueue {
  std::array<QueueEntry, kQueueSize> entries{};
  int first = 0;
  int count = 0;
};

// Everything but `tune` is shared with the player and touched only under the audio lock.
struct SoundState {
  SoundQueue queue;
  int waitingEntries = 0;  // sounding entries in the queue
  int stepsLeft = 0;       // of the entry playing; 0 when none plays
  int frequency = 0;       // of the entry playing
  bool running = false;    // playback started: the player takes entries until none is left
  // Steps after which a foreground wait could end. A real audio device runs several steps
  // at once, between two looks of the waiting program: the count lets it see a moment it
  // missed.
  unsigned long long waitOpenings = 0;
  TuneState tune;
};

SoundState& State();

// A length in units of 1/400 s as steps: one and a half steps a unit, rounded down.
inline int StepsOf(int units) {
  const long long steps = static_cast<long long>(units) * 3 / 2;
  return steps > kMaxSteps ? kMaxSteps : static_cast<int>(steps);
}

// Appends an entry; when the queue is full, starts playback and waits for a free place.
void Append(const QueueEntry& entry);
// Starts playback if the queue is idle: the player takes the first entry at the next step.
void StartPlayback();
// Polls until at most one sounding entry waits and at most one step of the entry playing is
// left: a call does not wait for the last sound ahead of it.
void ForegroundWait();
// Empties the queue and silences the speaker at once.
void StopAll();

}  // namespace sound
