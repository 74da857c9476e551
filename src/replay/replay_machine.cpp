/*
 * Plays a parsed script into the headless machine while the program runs on it. Pass slots and
 * sound-wait polls let the base machine do its part first, then write out pending frames and carry
 * out what has fallen due. Pointer, button and key actions change the machine's input, while shots
 * and plane files are written on the spot. A failed write and the script's end both leave as
 * exceptions that unwind the program.
 */
#include "replay/replay_machine.h"

#include <cstdio>
#include <type_traits>
#include <variant>

#include "core/failure.h"
#include "exchange/plane_output.h"
#include "exchange/png/page_png.h"

namespace replay {

namespace {

void WritePlanes(const std::string& base, int line) {
  std::string error;
  if (!exchange::SavePlanesAs(base, error)) throw ActionFailed{line, error};
}

}  // namespace

ReplayMachine::ReplayMachine(Script script, const settings::Settings& chosen)
    : HeadlessMachine(chosen), script_(std::move(script)) {}

void ReplayMachine::PassSlot() {
  HeadlessMachine::PassSlot();
  CarryOutDueActions();
}

void ReplayMachine::WaitPoll() {
  HeadlessMachine::WaitPoll();
  CarryOutDueActions();
}

void ReplayMachine::WriteFramesTo(const std::filesystem::path& directory) {
  framesDirectory_ = directory;
  RecordFrames(true);
}

void ReplayMachine::FlushFrames() {
  if (framesDirectory_.empty()) return;
  for (const machine::RecordedFrame& frame : Frames()) {
    char name[16];
    // The count goes up before it is used and carries on from one flush to the next, so numbering
    // starts at 000001.png and has no restarts.
    std::snprintf(name, sizeof name, "%06zu.png", ++framesWritten_);
    std::string error;
    const exchange::Frame image = exchange::FrameOf(machine::PlanesInOrder(frame.planes.data()),
                                                    frame.arrowVisible, frame.arrowX, frame.arrowY);
    // A run's frames are many and new: each is still whole or absent, but not synced.
    exchange::PngOptions options;
    options.syncToDisk = false;
    if (!exchange::WritePng((framesDirectory_ / name).string(), image, options, error)) {
      throw ActionFailed{0, error};
    }
  }
  // Written frames are let go, so a long run does not keep them all.
  ClearFrames();
}

void ReplayMachine::CarryOutDueActions() {
  // Frames go out first, because an action or the script's end may throw below and leave this
  // function early.
  FlushFrames();
  const int64_t now = NowMicroseconds();
  // Stops at the first action not yet due, so the list must be in time order. With actions at 0,
  // 50000 and 70000 and the clock at 60000, the first two run now.
  while (next_ < script_.actions.size() && script_.actions[next_].atMicroseconds <= now) {
    // The index moves on before the action runs, so one that throws is not tried again.
    CarryOut(script_.actions[next_++]);
  }
  if (next_ == script_.actions.size() && now >= script_.endMicroseconds) throw ScriptOver{};
}

void ReplayMachine::CarryOut(const TimedAction& timed) {
  // An alternative added to Action needs its own branch here: without one it compiles and does
  // nothing.
  std::visit(
      [&](const auto& action) {
        using A = std::decay_t<decltype(action)>;
        if constexpr (std::is_same_v<A, MovePointer>) {
          machine::HostPointer pointer = HandPointer();
          pointer.x = action.x;
          pointer.y = action.y;
          SetPointer(pointer);
        } else if constexpr (std::is_same_v<A, SetButtons>) {
          machine::HostPointer pointer = HandPointer();
          // Only the named buttons change: with left held, pressing right leaves left down and the
          // position as it was.
          if (action.left) pointer.left = action.down;
          if (action.right) pointer.right = action.down;
          if (action.middle) pointer.middle = action.down;
          SetPointer(pointer);
        } else if constexpr (std::is_same_v<A, TypeKeys>) {
          // A full buffer drops the key, as the keyboard did.
          for (const machine::Key key : action.keys) PushKey(key);
        } else if constexpr (std::is_same_v<A, HoldKey>) {
          const std::optional<machine::KeyboardKey> key = machine::KeyboardKeyNamed(action.name);
          // ParseScript has already refused unknown names, so this is for scripts built in code.
          if (!key) throw ActionFailed{timed.line, "no key is called \"" + action.name + "\""};
          if (action.down)
            KeyDown(*key);
          else
            KeyUp(*key);
        } else if constexpr (std::is_same_v<A, PressPrint>) {
          // The window takes Ctrl+P only off the canvas.
          if (!OnCanvas()) RequestPrint();
        } else if constexpr (std::is_same_v<A, TakeShot>) {
          std::string error;
          if (!exchange::WritePng(action.path, exchange::VisualPageFrame(), {}, error))
            throw ActionFailed{timed.line, error};
        } else if constexpr (std::is_same_v<A, SavePlanes>) {
          WritePlanes(action.base, timed.line);
        }
      },
      timed.action);
}

}  // namespace replay
