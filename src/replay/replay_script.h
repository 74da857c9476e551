#pragma once
// A replay script: what a person does to the program, and when, on the virtual clock.
//
//   wait MS              the program runs on until the clock has moved MS milliseconds more
//   move X Y             the pointer to picture pixel (X, Y)
//   press left|right|middle|both
//   release left|right|middle|both
//   key TEXT             keys into the type-ahead buffer: characters as written, <Enter>,
//                        <Esc>, <Up>, <F1> and the other named keys, <Space>, <Lt> for "<"
//   keydown NAME         a key held down (a named key, Space, KP1-KP9, KPEnter): with the
//   keyup NAME           keyboard pointer it moves or clicks, otherwise it types at keydown
//   print                Ctrl+P, as the window takes it
//   shot FILE.png        the shown page as a PNG
//   planes BASE          page 0 as four plane files (BASE0.GRA ...; BASE.ART gives .ART)
//   # comment
//
// Everything between two waits happens at the same moment, in the order written.
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "machine/pc/key_buffer.h"

namespace replay {

struct MovePointer {
  int x = 0;
  int y = 0;
};
// Buttons going down (press) or up (release); the others stay as they are.
struct SetButtons {
  bool down = true;
  bool left = false;
  bool right = false;
  bool middle = false;  // which the pointer driver reads as left and right
};
struct TypeKeys {
  std::vector<machine::Key> keys;
};
struct HoldKey {
  std::string name;
  bool down = true;
};
struct PressPrint {};
struct TakeShot {
  std::string path;
};
struct SavePlanes {
  std::string base;
};

using Action =
    std::variant<MovePointer, SetButtons, TypeKeys, HoldKey, PressPrint, TakeShot, SavePlanes>;

struct TimedAction {
  int64_t atMicroseconds = 0;  // on the virtual clock, from the start of the run
  int line = 0;                // of the script; 0 when built in code
  Action action;
};

struct Script {
  std::vector<TimedAction> actions;  // in time order
  int64_t endMicroseconds = 0;       // the run stops here, once every action has happened
};

// A line the parser cannot take.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// The whole script, checked before anything runs; the first bad line throws ScriptError.
Script ParseScript(std::istream& in);

// The keys of a `key` line's text; throws std::invalid_argument naming what is wrong.
std::vector<machine::Key> ParseKeyText(std::string_view text);

}  // namespace replay
