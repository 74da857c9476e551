#pragma once
// The one tool loop, for the tools' own files: it reads the pointer and takes a tool's steps in
// the order the tool lists them, until the right button alone is down. That order decides what
// is on screen (a cursor drawn before the wipe is gone again, one drawn after it stays), so
// every tool names its own and the loop keeps it exactly.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "display/display.h"
#include "input/input.h"
#include "shell/picture_settled.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace tools {

enum class LoopStep : uint8_t {
  Preview,      // every iteration: tool.Preview(at)
  StrokeStart,  // left alone down and no stroke yet: the undo page saved, tool.StrokeStarts(s)
  Held,         // left alone down: tool.Held(s)
  Stamp,        // left alone down: tool.Stamp(at) on the picture, committed at once
  Released,     // both up after a stroke: the stroke over, tool.Released(s)
  Cursor,       // every iteration: tool.Cursor(at)
  Erase,        // every iteration: EraseIfMoved
  Undo,         // both down: UndoStroke
};

// What a step of the tool asks for next.
enum class LoopFlow : uint8_t {
  GoOn,           // the iteration's next step
  NextIteration,  // straight to the next reading
  Leave,          // out of the loop at once
};

// The loop's own variables, all 0 when the loop starts.
struct LoopState {
  Point at;
  bool left = false;
  bool right = false;
  bool strokeActive = false;
  Point strokeStart;
  Point last;  // the pointer of the previous iteration
};

namespace loop_detail {

// A step without an answer of its own goes on.
template <typename Call>
LoopFlow Flow(Call call) {
  if constexpr (std::same_as<decltype(call()), LoopFlow>)
    return call();
  else {
    call();
    return LoopFlow::GoOn;
  }
}

// The steps a tool lists call its members; StrokeStarts and Released are for tools that need
// them.
template <LoopStep kStep, typename Tool>
LoopFlow Take(Tool& tool, LoopState& s) {
  const bool leftAlone = s.left && !s.right;
  if constexpr (kStep == LoopStep::Preview) {
    tool.Preview(s.at);
  } else if constexpr (kStep == LoopStep::StrokeStart) {
    if (leftAlone && !s.strokeActive) {
      s.strokeActive = true;
      s.strokeStart = s.at;
      display::CopyPage(kPicturePage, kUndoPage);
      if constexpr (requires { tool.StrokeStarts(s); }) tool.StrokeStarts(s);
    }
  } else if constexpr (kStep == LoopStep::Held) {
    if (leftAlone) return Flow([&] { return tool.Held(s); });
  } else if constexpr (kStep == LoopStep::Stamp) {
    if (leftAlone) {
      display::CopyPage(kPicturePage, kDisplayPage);
      tool.Stamp(s.at);
      display::CopyPage(kDisplayPage, kPicturePage);
    }
  } else if constexpr (kStep == LoopStep::Released) {
    if (!s.left && !s.right && s.strokeActive) {
      s.strokeActive = false;
      if constexpr (requires { tool.Released(s); }) return Flow([&] { return tool.Released(s); });
    }
  } else if constexpr (kStep == LoopStep::Cursor) {
    tool.Cursor(s.at);
  } else if constexpr (kStep == LoopStep::Erase) {
    EraseIfMoved(s.at, s.last);
  } else if constexpr (kStep == LoopStep::Undo) {
    if (s.left && s.right) {
      UndoStroke();
      shell::PictureSettled();
    }
  }
  return LoopFlow::GoOn;
}

// One iteration: the steps in order until one asks for something else.
template <typename Tool, size_t... I>
LoopFlow Iterate(Tool& tool, LoopState& s, std::index_sequence<I...>) {
  LoopFlow flow = LoopFlow::GoOn;
  static_cast<void>((((flow = Take<Tool::kSteps[I]>(tool, s)) == LoopFlow::GoOn) && ...));
  return flow;
}

// A left press that may yet be taken back (a finger that a second one may join for the
// undo) changes only the display and the loop's own variables until then: both are saved as
// the press is first read and put back when it is taken back, so the undo finds the picture
// and the loop as they were without it.
class PressTakeBack {
 public:
  struct Loop {
    LoopState s;
    bool leftBefore = false;
    bool rightBefore = false;
  };
  // After each read, with the loop as it stands before the read is taken in: true when the
  // loop must go on from what comes back in `loop`.
  bool AfterRead(const input::PointerReading& reading, Loop& loop);

 private:
  void Save(const Loop& loop);
  void Restore(Loop& loop);

  bool saved_ = false;
  Loop loop_;
};

}  // namespace loop_detail

template <typename Tool>
bool WalksStrokes(const Tool& tool) {
  if constexpr (requires { tool.WalksStrokes(); })
    return tool.WalksStrokes();
  else
    return false;
}

// Iterations from the first reading until one ends with the right button alone down (the
// right button of an undo does not end the loop) or a step leaves. `Tool::kSteps` lists the
// steps of an iteration in order; the tool has the members those steps call.
// The picture settles as the loop begins (what came before it, such as a cut, is finished)
// and whenever the left button comes up: every tool has committed its stroke by then.
// A button down at the last reading before the loop and still down at its first (the click
// that chose the tool, held a moment long) is not the tool's: it reads as up until it is let
// go, so a fill never floods the picture on the way in. A tool whose WalksStrokes() is
// true has its strokes walked when the run smooths strokes.
template <typename Tool>
void RunToolLoop(Tool& tool) {
  LoopState s;
  const input::ToolLoopReads reads(WalksStrokes(tool));
  shell::PictureSettled();
  const input::PointerReading before = input::LastReading();
  bool leftBefore = before.left != 0;
  bool rightBefore = before.right != 0;
  loop_detail::PressTakeBack takeBack;
  for (;;) {
    const input::PointerReading reading = input::ReadPointer();
    loop_detail::PressTakeBack::Loop loop{s, leftBefore, rightBefore};
    if (takeBack.AfterRead(reading, loop)) {
      s = loop.s;
      leftBefore = loop.leftBefore;
      rightBefore = loop.rightBefore;
    }
    const bool leftWasDown = s.left;
    leftBefore = leftBefore && reading.left != 0;
    rightBefore = rightBefore && reading.right != 0;
    s.at = {reading.x, reading.y};
    s.left = reading.left != 0 && !leftBefore;
    s.right = reading.right != 0 && !rightBefore;
    const LoopFlow flow =
        loop_detail::Iterate(tool, s, std::make_index_sequence<Tool::kSteps.size()>());
    if (leftWasDown && !s.left) shell::PictureSettled();
    if (flow == LoopFlow::Leave) return;
    if (flow == LoopFlow::GoOn && s.right && !s.left) return;
  }
}

// A stamping iteration: the stamp committed on every held iteration, the cursor drawn before
// the wipe, so it shows only while the pointer rests.
inline constexpr std::array kStampingSteps = {LoopStep::StrokeStart, LoopStep::Stamp,
                                              LoopStep::Released,    LoopStep::Cursor,
                                              LoopStep::Erase,       LoopStep::Undo};

// A tool on the canvas from its button press to the way back to the main screen; a tool with
// an OnCanvas member has it called once the canvas is up.
template <typename Tool>
void RunOnCanvas(shell::Control button, Tool& tool) {
  shell::BeginButtonAction(button);
  EnterCanvas();
  if constexpr (requires { tool.OnCanvas(); }) tool.OnCanvas();
  RunToolLoop(tool);
  shell::ReturnToMainScreen();
}

}  // namespace tools
