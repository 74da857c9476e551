#pragma once
// Sound: one queue of square-wave tones worked off by the speaker's timer, single tones and
// the tune language. Calls append and return by the foreground wait; the sound plays on.
#include <string_view>

#include "machine/machine.h"

namespace sound {

// Sounds a tone: frequency 37-32767 Hz or 0 for silence, duration in clock ticks (18.2 a
// second); duration 0 stops all sound.
void PlayTone(int frequency, float duration);

// Plays a text of the tune language; its settings carry over to the next tune.
void PlayTune(std::string_view text);

// The player, to be handed to the machine's speaker timer.
machine::StepTimerHandler& Player();

// Empties the queue and restores the settings of the start of a run (tests).
void Reset();

}  // namespace sound
