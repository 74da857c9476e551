#pragma once
// Sound: one queue of square-wave tones worked off by the speaker's timer, single tones and
// the tune language. Calls append and return by the foreground wait; the sound plays on.
#include <string_view>

#include "machine/machine.h"

namespace sound {

// Entries the queue holds before a caller has to wait for the player.
inline constexpr int kQueueSize = 38;

enum class Articulation { Normal, Legato, Staccato };

// The settings tune texts change; every tune starts from what the previous one left.
struct TuneState {
  int tempo = 120;  // quarter notes a minute, 32-255
  int octave = 4;   // 0-6
  int length = 4;   // note value: 1 whole, 2 half, 4 quarter ... 64
  Articulation articulation = Articulation::Normal;
  bool background = false;  // calls return without the foreground wait
  bool operator==(const TuneState&) const = default;
};

// Sounds a tone: frequency 37-32767 Hz or 0 for silence, duration in clock ticks (18.2 a
// second); duration 0 stops all sound.
void PlayTone(int frequency, float duration);

// Plays a text of the tune language; its settings carry over to the next tune. On a failure
// the entries already appended still play.
void PlayTune(std::string_view text);

// The player, to be handed to the machine's speaker timer.
machine::StepTimerHandler& Player();

// Empties the queue and restores the settings of the start of a run (tests).
void Reset();

// The settings the last tune left.
const TuneState& Tune();

// The two counts the foreground wait reads (taken under the audio lock): sounding entries
// appended but not yet started, and steps left of the entry playing (0 when none plays).
int WaitingEntries();
int StepsLeft();

}  // namespace sound
