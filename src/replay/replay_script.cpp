/*
 * Turns the text of a replay script into a list of timed actions. The first word of a line picks
 * the command, and its arguments are checked before an action is built; a wait builds none but
 * moves the time stamped on the actions after it. The helpers throw std::invalid_argument for bad
 * input, and ParseScript turns that into a ScriptError with the line number. Files named in the
 * script are not touched here, only when their action runs.
 */
#include "replay/replay_script.h"

#include <string_view>

#include "arguments/integer.h"
#include "core/text.h"
#include "machine/headless/headless_machine.h"
#include "machine/machine.h"
#include "machine/pc/named_keys.h"

namespace replay {

namespace {

// A day of virtual time is more than any script needs, and keeps the sums far from overflow.
constexpr int64_t kLongestWaitMs = 24LL * 60 * 60 * 1000;

// Blank-separated words of a line: a line that is not blank has at least one.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  for (size_t at = 0; at < line.size();) {
    if (core::IsBlank(line[at])) {
      ++at;
      continue;
    }
    const size_t start = at;
    while (at < line.size() && !core::IsBlank(line[at])) ++at;
    words.emplace_back(line.substr(start, at - start));
  }
  return words;
}

int64_t NumberIn(const std::string& word, const char* what, int64_t low, int64_t high) {
  const auto value = arguments::ParseInteger(word, low, high);
  if (!value) {
    throw std::invalid_argument(std::string(what) + " must be a whole number from " +
                                std::to_string(low) + " to " + std::to_string(high) + ", not \"" +
                                word + "\"");
  }
  return *value;
}

void ExpectArguments(const std::vector<std::string>& words, size_t count, const char* usage) {
  // The count leaves out the command itself, so "move 10 20" is three words for a count of 2.
  // Extra words are refused too, which means a file name given to shot or planes cannot contain
  // blanks.
  if (words.size() != count + 1) throw std::invalid_argument(std::string("usage: ") + usage);
}

SetButtons ButtonsOf(const std::vector<std::string>& words, bool down) {
  ExpectArguments(words, 1,
                  down ? "press left|right|middle|both" : "release left|right|middle|both");
  const std::string& which = words[1];
  // The fields are down, left, right, middle. "release right" becomes {false, false, true}, with
  // middle left at its default of false.
  if (which == "left") return {down, true, false};
  if (which == "right") return {down, false, true};
  if (which == "middle") return {down, false, false, true};
  if (which == "both") return {down, true, true};
  throw std::invalid_argument("buttons are left, right, middle or both, not \"" + which + "\"");
}

}  // namespace

// Goes through the text once, taking either one plain character or one whole <Name> at each step.
// "a<Enter>b" gives three keys, and a ">" outside a name is an ordinary character. Nothing is
// returned if any part is bad, since the throw drops the keys gathered so far.
std::vector<machine::Key> ParseKeyText(std::string_view text) {
  std::vector<machine::Key> keys;
  for (size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c != '<') {
      // Plain characters only: the PC set's other codes are reached through the window.
      if (c < 32 || c > 126) {
        throw std::invalid_argument(
            "only printable ASCII characters and <Name> keys can be "
            "typed");
      }
      keys.push_back(machine::CharacterKey(c));
      ++at;
      continue;
    }
    const size_t close = text.find('>', at);
    if (close == std::string_view::npos) {
      throw std::invalid_argument("\"<\" opens a key name that has no \">\" (type <Lt> for \"<\")");
    }
    // The name lies between the brackets: in "a<Up>", at is 1 and close is 4, so two characters
    // are taken from index 2 and the scan goes on at 5.
    const std::string_view name = text.substr(at + 1, close - at - 1);
    // Needed for a blank at the end of a key line, since the line is trimmed before its text gets
    // here.
    if (name == "Space") {
      keys.push_back(machine::CharacterKey(' '));
    } else if (name == "Lt") {
      keys.push_back(machine::CharacterKey('<'));
    } else if (const auto key = machine::FindNamedKey(name)) {
      keys.push_back(*key);
    } else {
      throw std::invalid_argument("no key is called <" + std::string(name) + ">");
    }
    at = close + 1;
  }
  return keys;
}

Script ParseScript(std::istream& in) {
  Script script;
  int64_t now = 0;
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    // Counted before blank lines and comments are skipped, so the number in an error matches the
    // line in the file.
    ++number;
    const std::string_view line = core::TrimBlanks(raw);
    // Past this check the line has at least one word, which makes words[0] below valid.
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string> words = Words(line);
    const std::string& command = words[0];
    try {
      Action action;
      if (command == "wait") {
        ExpectArguments(words, 1, "wait MS");
        // Waits add up, in microseconds: "wait 500" and then "wait 20" stamp the next action with
        // 520000. The limit holds for each wait, not for their sum.
        now += NumberIn(words[1], "MS", 0, kLongestWaitMs) * 1000;
        continue;
      } else if (command == "move") {
        ExpectArguments(words, 2, "move X Y");
        const int64_t x = NumberIn(words[1], "X", 0, machine::kPageWidth - 1);
        const int64_t y = NumberIn(words[2], "Y", 0, machine::kPageHeight - 1);
        action = MovePointer{static_cast<int>(x), static_cast<int>(y)};
      } else if (command == "press" || command == "release") {
        action = ButtonsOf(words, command == "press");
      } else if (command == "key") {
        // The text is everything after the command and one blank, inner blanks included.
        const std::string_view text = line.substr(command.size());
        // The text still has its leading blank here: "key ab" leaves " ab", and a bare "key"
        // leaves nothing and is refused. With two blanks after the command, the second one is
        // typed.
        if (text.size() < 2) throw std::invalid_argument("usage: key TEXT");
        action = TypeKeys{ParseKeyText(text.substr(1))};
      } else if (command == "keydown" || command == "keyup") {
        ExpectArguments(words, 1, command == "keydown" ? "keydown NAME" : "keyup NAME");
        // Looked up now only to refuse a wrong name before the program starts; the action keeps
        // the name, and the replay machine looks it up again.
        if (!machine::KeyboardKeyNamed(words[1])) {
          throw std::invalid_argument("no key is called \"" + words[1] + "\"");
        }
        action = HoldKey{words[1], command == "keydown"};
      } else if (command == "print") {
        ExpectArguments(words, 0, "print");
        action = PressPrint{};
      } else if (command == "shot") {
        ExpectArguments(words, 1, "shot FILE.png");
        action = TakeShot{words[1]};
      } else if (command == "planes") {
        ExpectArguments(words, 1, "planes BASE");
        action = SavePlanes{words[1]};
      } else {
        throw std::invalid_argument("unknown command \"" + command + "\"");
      }
      // Waits cannot be negative, so appending keeps the list in time order, which the replay
      // machine relies on.
      script.actions.push_back({now, number, std::move(action)});
    } catch (const std::invalid_argument& error) {
      throw ScriptError(number, error.what());
    }
  }
  // A wait after the last action counts: "wait 100" at the end lets the program run 100 ms longer.
  // Without one, the run stops in the same poll that carries out the last action.
  script.endMicroseconds = now;
  return script;
}

}  // namespace replay
