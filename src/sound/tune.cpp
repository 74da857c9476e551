// The tune language: notes, rests and settings in a short text, read left to right. Settings
// change as they are read, so a text that fails part way leaves what it had set, and the
// entries it had appended still play.
#include <array>
#include <optional>
#include <string_view>

#include "core/failure.h"
#include "sound/sound_state.h"

namespace sound {

namespace {

constexpr int kLongestNumber = 5;  // digits
constexpr int kTopOctave = 6;
constexpr int kWholeNoteUnits = 96000;  // a whole note at one quarter a minute, in 1/400 s

// Octave 6, C first; lower octaves halve these.
constexpr std::array<int, 12> kTopOctaveHz = {4186, 4435, 4699, 4978, 5274, 5588,
                                              5920, 6272, 6645, 7040, 7459, 7902};
// Semitones above C of the letters A to G.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

[[noreturn]] void Invalid() { core::Fail(core::kIllegalFunctionCall); }

// Blanks and tabs are skipped between commands only; inside one, the next character counts.
class TuneReader {
 public:
  explicit TuneReader(std::string_view text) : text_(text) {}

  bool AtEnd() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    return pos_ == text_.size();
  }

  // The next character upper-cased, without taking it; 0 at the end.
  char Peek() const {
    if (pos_ == text_.size()) return 0;
    const char c = text_[pos_];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }

  char Take() {
    const char c = Peek();
    if (pos_ < text_.size()) ++pos_;
    return c;
  }

  // Decimal digits, at most five, and a ";" after them; nothing when no digit comes next.
  std::optional<int> Number() {
    if (!IsDigit(Peek())) return std::nullopt;
    int value = 0;
    for (int digits = 0; IsDigit(Peek()); ++digits) {
      if (digits == kLongestNumber) Invalid();
      value = value * 10 + (Take() - '0');
    }
    if (Peek() == ';') Take();
    return value;
  }

  // A number the command cannot do without, within its range.
  int NumberIn(int low, int high) {
    const std::optional<int> value = Number();
    if (!value || *value < low || *value > high) Invalid();
    return *value;
  }

  // Each dot adds half of what the previous one added, rounded down.
  int Dotted(int units) {
    for (int added = units; Peek() == '.'; Take()) {
      added /= 2;
      units += added;
    }
    return units;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  std::string_view text_;
  size_t pos_ = 0;
};

int NoteUnits(const TuneState& tune, int length) { return kWholeNoteUnits / (tune.tempo * length); }

// Semitone 0-11 of an octave, halves rounded up.
int NoteFrequency(int octave, int semitone) {
  const int shift = kTopOctave - octave;
  const int hz = kTopOctaveHz[semitone];
  return shift == 0 ? hz : (hz + (1 << (shift - 1))) >> shift;
}

void AppendRest(int units) { Append({0, StepsOf(units), false}); }

// A note split by the articulation into its sounding part and the silent gap after it.
void AppendNote(const TuneState& tune, int frequency, int units) {
  int sounding = units;
  int gap = 0;
  switch (tune.articulation) {
    case Articulation::Normal:
      sounding = 7 * units / 8;
      gap = units / 8;
      break;
    case Articulation::Staccato:
      sounding = 3 * units / 4;
      gap = units / 4;
      break;
    case Articulation::Legato:
      break;
  }
  if (sounding < 1) sounding = 1;
  Append({frequency, StepsOf(sounding), false});
  if (gap > 0) Append({0, StepsOf(gap), true});
}

void Letter(TuneReader& in, TuneState& tune, char letter) {
  int semitone = kLetterSemitone[letter - 'A'];
  const char accidental = in.Peek();
  if (accidental == '#' || accidental == '+') {
    // Sharps and flats stay inside the octave: B#, E#, C- and F- have no note.
    if (letter == 'B' || letter == 'E') Invalid();
    in.Take();
    ++semitone;
  } else if (accidental == '-') {
    if (letter == 'C' || letter == 'F') Invalid();
    in.Take();
    --semitone;
  }
  if (semitone < 0) semitone += 12;  // A- is G#
  const std::optional<int> length = in.Number();
  if (length && (*length < 1 || *length > 64)) Invalid();
  const int units = in.Dotted(NoteUnits(tune, length.value_or(tune.length)));
  AppendNote(tune, NoteFrequency(tune.octave, semitone), units);
}

void NoteNumber(TuneReader& in, TuneState& tune) {
  const int n = in.NumberIn(0, 84);
  const int units = in.Dotted(NoteUnits(tune, tune.length));
  if (n == 0) {
    AppendRest(units);
    return;
  }
  AppendNote(tune, NoteFrequency((n - 1) / 12, (n - 1) % 12), units);
}

void Rest(TuneReader& in, TuneState& tune) {
  const int length = in.NumberIn(0, 64);
  // P0 is no rest at all; its dots go with it.
  const int units = in.Dotted(length == 0 ? 0 : NoteUnits(tune, length));
  if (length != 0) AppendRest(units);
}

void Mode(TuneReader& in, TuneState& tune) {
  switch (in.Take()) {
    case 'N':
      tune.articulation = Articulation::Normal;
      break;
    case 'L':
      tune.articulation = Articulation::Legato;
      break;
    case 'S':
      tune.articulation = Articulation::Staccato;
      break;
    case 'F':
      tune.background = false;
      break;
    case 'B':
      tune.background = true;
      break;
    default:
      Invalid();
  }
}

void Command(TuneReader& in, TuneState& tune) {
  const char c = in.Take();
  switch (c) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
      Letter(in, tune, c);
      break;
    case 'N':
      NoteNumber(in, tune);
      break;
    case 'O':
      tune.octave = in.NumberIn(0, kTopOctave);
      break;
    case '>':
      if (tune.octave < kTopOctave) ++tune.octave;
      break;
    case '<':
      if (tune.octave > 0) --tune.octave;
      break;
    case 'L':
      tune.length = in.NumberIn(1, 64);
      break;
    case 'P':
      Rest(in, tune);
      break;
    case 'T':
      tune.tempo = in.NumberIn(32, 255);
      break;
    case 'M':
      Mode(in, tune);
      break;
    default:
      Invalid();
  }
}

}  // namespace

void PlayTune(std::string_view text) {
  TuneState& tune = State().tune;
  TuneReader in(text);
  try {
    while (!in.AtEnd()) Command(in, tune);
  } catch (const core::Failure&) {
    // What was appended before the fault still plays; the caller is not kept waiting for it.
    StartPlayback();
    throw;
  }
  StartPlayback();
  if (!tune.background) ForegroundWait();
}

}  // namespace sound
