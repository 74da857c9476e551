/*
 * Turns each script line into one call of a display routine. Tokenize splits the line into bare
 * words and quoted texts, the first token picks an entry of the Routines table, and an Arguments
 * reader hands the other tokens to that entry in order. An entry takes what it needs and rejects
 * surplus tokens before it calls the display, so a line with bad arguments draws nothing. Script
 * problems and display failures both end up in RunDrawScript, which stops there and reports the
 * line number.
 */
#include "draw_script/draw_script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>
#include <string_view>
#include <vector>

#include "arguments/integer.h"
#include "core/cp437.h"
#include "core/failure.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/utf8.h"
#include "display/display.h"

namespace draw_script {

namespace {

// A bad script line: reported with its line number, never a failure of the display.
struct ScriptProblem {
  std::string message;
};

// A bare word keeps the bytes of the script, while a quoted text already holds PC character codes.
// `quoted` also tells a bare -, which means an omitted argument, from the text "-".
struct Token {
  std::string text;
  bool quoted = false;
};

// Appends the PC character-set code of each UTF-8 character.
void AppendUtf8AsCp437(std::string_view utf8, std::string& out) {
  for (size_t i = 0; i < utf8.size();) {
    // An invalid character throws before its length is used, so `i` steps only over whole decoded
    // characters.
    const core::Utf8Character c = core::DecodeUtf8(utf8, i);
    if (!c.valid) throw ScriptProblem{"text is not valid UTF-8"};
    const int code = core::Cp437FromUnicode(c.code);
    if (code < 0) throw ScriptProblem{"text holds a character the PC character set lacks"};
    // Codes from 128 up may turn negative in a char; PrintText casts them back to uint8_t before
    // it indexes the font.
    out.push_back(static_cast<char>(code));
    i += c.length;
  }
}

// A # or a quote is special only where a token can begin: 12#3 is one word. Blank and comment
// lines give no tokens, which RunDrawScript skips.
std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (core::IsBlank(line[i])) {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      Token token{"", true};
      // Escaped bytes are already PC character codes and must not pass through the UTF-8 decoder,
      // so the text is converted in runs, each ending at a \xNN or at the closing quote.
      std::string pending;  // UTF-8 between escapes
      ++i;
      for (;;) {
        if (i >= line.size()) throw ScriptProblem{"text without its closing quote"};
        const char c = line[i++];
        if (c == '"') break;
        if (c != '\\') {
          pending.push_back(c);
          continue;
        }
        // A backslash as the last character of the line has nothing to escape, so the text cannot
        // be closed either.
        if (i >= line.size()) throw ScriptProblem{"text without its closing quote"};
        const char e = line[i++];
        if (e == '"' || e == '\\') {
          pending.push_back(e);
        } else if (e == 'x' && i + 2 <= line.size() &&
                   std::isxdigit(static_cast<unsigned char>(line[i])) &&
                   std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
          // The run before the escape goes out first to keep the order: in "AB\x41" the letters A
          // and B are converted, then the byte 65 is added.
          AppendUtf8AsCp437(pending, token.text);
          pending.clear();
          token.text.push_back(
              static_cast<char>(std::stoi(std::string(line.substr(i, 2)), nullptr, 16)));
          i += 2;
        } else {
          throw ScriptProblem{"unknown escape in text (use \\xNN, \\\" or \\\\)"};
        }
      }
      AppendUtf8AsCp437(pending, token.text);
      tokens.push_back(std::move(token));
    } else {
      // The character at `i` is neither blank nor an opening mark, so a bare word has at least one
      // character.
      const size_t start = i;
      while (i < line.size() && !core::IsBlank(line[i])) ++i;
      tokens.push_back({std::string(line.substr(start, i - start)), false});
    }
  }
  return tokens;
}

// Reads a routine's arguments in order.
class Arguments {
 public:
  // `tokens` must come without the routine's name, since Count and Take treat the first one as an
  // argument. `routine` serves only the error messages.
  Arguments(std::vector<Token> tokens, std::string routine)
      : tokens_(std::move(tokens)), routine_(std::move(routine)) {}

  size_t Count() const { return tokens_.size(); }
  bool AtEnd() const { return next_ >= tokens_.size(); }

  // A coordinate: an integer, or a real that is rounded.
  int16_t Coordinate(const char* what) {
    const Token& t = Take(what);
    // The decimal point alone chooses the path: 12.6 is read as a real and rounded, 12 as an
    // integer.
    if (t.text.find('.') != std::string::npos) return core::RoundToInt16(ParseReal(t, what));
    const long value = ParseInteger(t, what);
    // Without this check the cast would wrap, turning 40000 into -25536.
    if (value < -32768 || value > 32767)
      throw ScriptProblem{std::string(what) + " outside -32768..32767"};
    return static_cast<int16_t>(value);
  }
  display::Point Point(const char* what) {
    const int16_t x = Coordinate(what);
    const int16_t y = Coordinate(what);
    return {x, y};
  }
  int Integer(const char* what) { return static_cast<int>(ParseInteger(Take(what), what)); }
  float Real(const char* what) { return static_cast<float>(ParseReal(Take(what), what)); }

  // An optional value is left out (at the end) or written "-".
  bool Omitted() {
    // A bare - is used up, while a real value stays in place for the caller to read next. At the
    // end nothing is used up, so several trailing optional values can be left out together.
    if (AtEnd()) return true;
    if (!tokens_[next_].quoted && tokens_[next_].text == "-") {
      ++next_;
      return true;
    }
    return false;
  }
  int OptionalColour() { return Omitted() ? display::kNoColour : Integer("colour"); }
  // An optional colour before a word: present only when it looks like a number or "-".
  int OptionalColourBeforeWord() {
    // DrawLine needs this because its colour stands before a required word, so the end of the line
    // cannot show that it is missing. In "DrawLine 0 0 9 9 box" the word box starts with no digit
    // or sign, so it stays for Word to take; in "- box" the dash is taken as the omitted colour.
    if (AtEnd() || tokens_[next_].quoted) return display::kNoColour;
    const std::string& t = tokens_[next_].text;
    if (t == "-" || std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '+' ||
        (t[0] == '-' && t.size() > 1))
      return OptionalColour();
    return display::kNoColour;
  }
  std::string Word(const char* what) {
    const Token& t = Take(what);
    if (t.quoted) throw ScriptProblem{std::string(what) + " must not be quoted"};
    return t.text;
  }
  std::string Text(const char* what) {
    const Token& t = Take(what);
    if (!t.quoted) throw ScriptProblem{std::string(what) + " must be in double quotes"};
    return t.text;
  }
  uint16_t HexWord(const char* what) {
    const Token& t = Take(what);
    std::string_view s = t.text;
    // A lone h keeps its letter and then fails as a number, instead of becoming an empty one.
    if (s.size() > 1 && (s.back() == 'h' || s.back() == 'H')) s.remove_suffix(1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
    // The whole word must be used up, so 12G fails, and 10000 fails as more than 16 bits. Fewer
    // than four digits are accepted: F gives 15.
    if (ec != std::errc() || end != s.data() + s.size() || value > 0xFFFF || s.empty())
      throw ScriptProblem{"bad " + std::string(what) + " \"" + t.text +
                          "\" (four hex digits, e.g. FF00)"};
    return static_cast<uint16_t>(value);
  }
  void Finish() {
    if (!AtEnd()) throw ScriptProblem{"too many arguments for " + routine_};
  }

 private:
  const Token& Take(const char* what) {
    if (AtEnd()) throw ScriptProblem{"too few arguments for " + routine_ + ": missing " + what};
    // The reference points into tokens_, which does not change after construction, so it outlasts
    // later calls of Take.
    return tokens_[next_++];
  }
  long ParseInteger(const Token& t, const char* what) {
    // A quoted number is refused. The limits fit an int, which lets Integer narrow the result
    // without loss.
    const auto value = t.quoted ? std::nullopt
                                : arguments::ParseInteger(t.text, -2147483647, 2147483647,
                                                          arguments::IntegerForm::PlusDigits);
    if (!value) throw ScriptProblem{"bad number \"" + t.text + "\" for " + what};
    return static_cast<long>(*value);
  }
  double ParseReal(const Token& t, const char* what) {
    std::istringstream in(t.text);
    double value = 0;
    char rest = 0;
    // Reading one more character after the number catches leftovers such as the x in 1.5x.
    if (t.quoted || !(in >> value) || (in >> rest) || !std::isfinite(value))
      throw ScriptProblem{"bad number \"" + t.text + "\" for " + what};
    return value;
  }

  std::vector<Token> tokens_;
  std::string routine_;
  size_t next_ = 0;
};

// The one block array that GetBlock and PutBlock share, as large as the program's own.
std::array<int16_t, 8001>& BlockArray() {
  // The array lives as long as the program, so a GetBlock on one line feeds a PutBlock on a later
  // one, even in a later script. Before the first GetBlock it is all zeros.
  static std::array<int16_t, 8001> block{};
  return block;
}

using Routine = std::function<void(Arguments&, std::ostream&)>;

// A routine that takes two whole numbers and nothing more.
Routine OfTwoIntegers(const char* first, const char* second, void (*call)(int, int)) {
  // The lambda outlives this call and copies only the pointers, so the names passed in must last
  // as long as the routine, as string literals do.
  return [=](Arguments& a, std::ostream&) {
    const int one = a.Integer(first);
    const int other = a.Integer(second);
    a.Finish();
    call(one, other);
  };
}

// Names match exactly, including case. A new entry should read its arguments, call Finish and only
// then act, as the others do.
const std::vector<std::pair<std::string, Routine>>& Routines() {
  using display::LineKind;
  static const std::vector<std::pair<std::string, Routine>> routines = {
      {"ChooseScreenPages",
       [](Arguments& a, std::ostream& out) {
         // Either no page or both must be given; a single number fails for want of the visual
         // page.
         if (a.Count() == 0) return display::ChooseScreenPages();
         static const Routine pages = OfTwoIntegers(
             "active page", "visual page",
             [](int active, int visual) { display::ChooseScreenPages(active, visual); });
         pages(a, out);
       }},
      {"ClearPage",
       [](Arguments& a, std::ostream&) {
         a.Finish();
         display::ClearPage();
       }},
      {"CopyPage", OfTwoIntegers("source page", "destination page", display::CopyPage)},
      {"SetPixel",
       [](Arguments& a, std::ostream&) {
         const auto p = a.Point("point");
         const int colour = a.OptionalColour();
         a.Finish();
         display::SetPixel(p, colour);
       }},
      {"GetPixel",
       [](Arguments& a, std::ostream& out) {
         // Read with Integer rather than Point, so the 16-bit range check of Coordinate does not
         // apply here.
         const int x = a.Integer("x");
         const int y = a.Integer("y");
         a.Finish();
         out << "GetPixel " << x << " " << y << " = " << display::GetPixel(x, y) << "\n";
       }},
      {"DrawLine",
       [](Arguments& a, std::ostream&) {
         const auto first = a.Point("first point");
         const auto second = a.Point("second point");
         const int colour = a.OptionalColourBeforeWord();
         const std::string kind = a.Word("kind (line, box or filled)");
         std::optional<uint16_t> style;
         if (!a.Omitted()) style = a.HexWord("style");
         a.Finish();
         // The kind is checked only after Finish, and an unknown one throws, so `k` is set
         // whenever DrawLine is reached.
         LineKind k;
         if (kind == "line")
           k = LineKind::Line;
         else if (kind == "box")
           k = LineKind::Box;
         else if (kind == "filled")
           k = LineKind::FilledBox;
         else
           throw ScriptProblem{"unknown line kind \"" + kind + "\" (line, box or filled)"};
         display::DrawLine(first, second, colour, style, k);
       }},
      {"DrawEllipse",
       [](Arguments& a, std::ostream&) {
         const auto centre = a.Point("centre");
         const float radius = a.Real("radius");
         const int colour = a.OptionalColour();
         // Stays empty when omitted, leaving the aspect to the display. To give an aspect without
         // a colour, write the dash: "DrawEllipse 160 100 50 - 0.5".
         std::optional<float> aspect;
         if (!a.Omitted()) aspect = a.Real("aspect");
         a.Finish();
         display::DrawEllipse(centre, radius, colour, aspect);
       }},
      {"BoundaryFill",
       [](Arguments& a, std::ostream&) {
         const auto start = a.Point("start point");
         const int fill = a.OptionalColour();
         const int border = a.OptionalColour();
         a.Finish();
         display::BoundaryFill(start, fill, border);
       }},
      {"RunShapeMacro",
       [](Arguments& a, std::ostream&) {
         const std::string text = a.Text("macro text");
         a.Finish();
         display::RunShapeMacro(text);
       }},
      {"GetBlock",
       [](Arguments& a, std::ostream&) {
         const auto first = a.Point("first point");
         const auto second = a.Point("second point");
         a.Finish();
         display::GetBlock(first, second, BlockArray());
       }},
      {"PutBlock",
       [](Arguments& a, std::ostream&) {
         const auto point = a.Point("point");
         a.Finish();
         display::PutBlock(point, BlockArray());
       }},
      {"SetTextColour",
       [](Arguments& a, std::ostream&) {
         const int colour = a.Integer("colour");
         a.Finish();
         display::SetTextColour(colour);
       }},
      {"SetTextCursor", OfTwoIntegers("row", "column", display::SetTextCursor)},
      {"PrintText",
       [](Arguments& a, std::ostream&) {
         const std::string text = a.Text("text");
         a.Finish();
         // An empty text "" still moves the cursor to the start of the next row, and scrolls from
         // row 24 or 25.
         display::PrintText(text);
       }},
  };
  return routines;
}

}  // namespace

std::optional<ScriptError> RunDrawScript(std::istream& script, std::ostream& out) {
  display::ChooseScreenPages();
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    // Counted before blank lines are skipped, so the number matches the line in the script.
    ++number;
    try {
      std::vector<Token> tokens = Tokenize(line);
      if (tokens.empty()) continue;
      if (tokens.front().quoted) throw ScriptProblem{"a line starts with a routine's name"};
      // A copy, because the erase below destroys the token it comes from.
      const std::string name = tokens.front().text;
      tokens.erase(tokens.begin());
      const auto& routines = Routines();
      auto found = std::find_if(routines.begin(), routines.end(),
                                [&](const auto& r) { return r.first == name; });
      if (found == routines.end()) throw ScriptProblem{"unknown routine \"" + name + "\""};
      Arguments arguments(std::move(tokens), name);
      found->second(arguments, out);
    } catch (const ScriptProblem& problem) {
      // Whatever earlier lines drew stays on the display.
      return ScriptError{number, problem.message};
    } catch (const core::Failure& failure) {
      return ScriptError{number, failure.what()};
    }
  }
  return std::nullopt;
}

}  // namespace draw_script
