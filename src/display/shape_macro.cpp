// The shape macro language: short texts of pen commands that draw the program's small pictures.
//
// The pen is the GraphicsCursor itself, so a failure part way leaves the cursor where the pen
// had got to, with everything drawn so far kept. The pen colour lives in lastDrawColour: it
// starts as the colour of the last drawing and C and P change it for whatever draws next.
// Pen coordinates are 16-bit: a move past -32768..32767 wraps round as a 16-bit sum would.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/failure.h"
#include "display/display.h"

namespace display {

namespace {

constexpr int kLongestNumber = 5;  // digits; a number this long must end the text

[[noreturn]] void Invalid() { core::Fail(core::kIllegalFunctionCall); }

// Reads the text left to right; blanks and tabs are invisible everywhere.
class MacroReader {
 public:
  explicit MacroReader(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }

  // The next character upper-cased, without taking it; 0 at the end.
  char Peek() {
    if (AtEnd()) return 0;
    const char c = text_[pos_];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }

  char Take() {
    const char c = Peek();
    if (c != 0) ++pos_;
    return c;
  }

  // Signs, then digits. Signs without digits are taken and give no number.
  std::optional<int> Number() {
    bool negative = false;
    for (char c = Peek(); c == '+' || c == '-'; c = Peek()) {
      if (c == '-') negative = !negative;
      Take();
    }
    if (!IsDigit(Peek())) return std::nullopt;
    int value = 0;
    int digits = 0;
    while (IsDigit(Peek())) {
      if (++digits > kLongestNumber) Invalid();
      value = value * 10 + (Take() - '0');
    }
    if (digits == kLongestNumber && !AtEnd()) Invalid();
    return negative ? -value : value;
  }

  int RequiredNumber() {
    const std::optional<int> n = Number();
    if (!n) Invalid();
    return *n;
  }

  void RequireComma() {
    if (Take() != ',') Invalid();
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// The eight one-step directions, as the letters name them.
struct Direction {
  char letter;
  int dx, dy;
};
constexpr Direction kDirections[] = {
    {'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0},
    {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1},
};

const Direction* DirectionOf(char letter) {
  for (const Direction& d : kDirections)
    if (d.letter == letter) return &d;
  return nullptr;
}

// A colour number of the language: modulo 256 (as the low byte of a 16-bit value), 16-255 as 15.
ColourIndex MacroColour(int n) {
  const int c = n & 0xFF;
  return c > 15 ? 15 : c;
}

int16_t Wrap16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }

struct Prefixes {
  bool blank = false;    // B: the next move does not draw
  bool stayPut = false;  // N: the next move draws but the pen stays
};

void Move(Point target, Prefixes& prefixes) {
  DisplayState& s = State();
  const Point pen = s.graphicsCursor;
  if (!prefixes.blank) DrawLine(target, pen, s.lastDrawColour, std::nullopt, LineKind::Line);
  s.graphicsCursor = prefixes.stayPut ? pen : target;
  prefixes = {};
}

void MoveBy(int dx, int dy, Prefixes& prefixes) {
  const Point pen = State().graphicsCursor;
  Move({Wrap16(pen.x + dx), Wrap16(pen.y + dy)}, prefixes);
}

}  // namespace

void RunShapeMacro(std::string_view text) {
  DisplayState& s = State();
  MacroReader in(text);
  Prefixes prefixes;
  while (!in.AtEnd()) {
    const char letter = in.Take();
    if (const Direction* d = DirectionOf(letter)) {
      const int n = in.Number().value_or(1);
      MoveBy(d->dx * n, d->dy * n, prefixes);
      continue;
    }
    switch (letter) {
      case 'M': {
        const char first = in.Peek();
        const bool relative = first == '+' || first == '-';
        const int x = in.RequiredNumber();
        in.RequireComma();
        const int y = in.RequiredNumber();
        if (relative)
          MoveBy(x, y, prefixes);
        else
          Move({Wrap16(x), Wrap16(y)}, prefixes);
        break;
      }
      case 'B':
        prefixes.blank = true;
        break;
      case 'N':
        prefixes.stayPut = true;
        break;
      case 'C':
        s.lastDrawColour = MacroColour(in.RequiredNumber());
        break;
      case 'P': {
        const ColourIndex fill = MacroColour(in.RequiredNumber());
        in.RequireComma();
        const ColourIndex border = MacroColour(in.RequiredNumber());
        const Point pen = s.graphicsCursor;
        if (OnPage(pen.x, pen.y)) BoundaryFill(pen, fill, border);
        s.graphicsCursor = pen;
        s.lastDrawColour = fill;
        break;
      }
      default:
        Invalid();
    }
  }
}

}  // namespace display
