/*
 * Drives a headless machine from a timed script. After each slot or wait poll, newly recorded
 * frames go out as PNG files, and then the actions whose time has come are carried out: they move
 * the pointer, press buttons, type keys or save the screen. Control leaves by exception,
 * ScriptOver once the script has run out and ActionFailed when a file cannot be written.
 */
#include "replay/replay_machine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <variant>

#include "core/failure.h"
#include "page_png.h"
#include "pictures/pictures.h"
#include "replay/frame_png.h"

namespace replay {

namespace {

// Picture files name no directory, so the files are written from BASE's directory, and the
// program's own directory is entered again afterwards. BASE's extension, if it has one, is the
// files' extension: MORVIX.ART gives MORVIX0.ART ... MORVIX3.ART.
void WritePlanes(const std::string& base, int line) {
  const std::filesystem::path path(base);
  std::string stem = path.filename().string(), extension = ".GRA";
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos) {
    extension = stem.substr(dot);
    stem.resize(dot);
  }
  const auto fail = [&](const std::string& why) {
    throw ActionFailed{line, "cannot write " + base + ": " + why};
  };
  // An open descriptor on the current directory is the way back for fchdir below. A BASE without a
  // directory part needs no move, and home stays -1.
  int home = -1;
  if (path.has_parent_path()) {
    home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (home < 0) fail(std::strerror(errno));
    if (::chdir(path.parent_path().c_str()) != 0) {
      // Kept before close, which may set errno itself.
      const int error = errno;
      ::close(home);
      fail(std::strerror(error));
    }
  }
  std::string problem;
  // The failure is held as text until the old directory is current again; thrown from here, it
  // would leave later relative paths resolving in BASE's directory.
  try {
    pictures::SavePlanePicture(stem, extension);
  } catch (const core::Failure& failure) {
    problem = failure.what();
  }
  if (home >= 0) {
    const bool back = ::fchdir(home) == 0;
    ::close(home);
    if (!back) fail("cannot enter the run's directory again");
  }
  if (!problem.empty()) fail(problem);
}

}  // namespace

ReplayMachine::ReplayMachine(Script script) : script_(std::move(script)) {}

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
    // The count rises before it is used and runs on across calls, so the first file is 000001.png
    // and no flush reuses a number.
    std::snprintf(name, sizeof name, "%06zu.png", ++framesWritten_);
    std::string error;
    if (!WriteFramePng(frame, (framesDirectory_ / name).string(), error)) {
      throw ActionFailed{0, error};
    }
  }
  // Written frames are let go, so a long run does not keep them all.
  ClearFrames();
}

void ReplayMachine::CarryOutDueActions() {
  FlushFrames();
  const int64_t now = NowMicroseconds();
  // The loop stops at the first action still to come, so one listed after it waits too, even if
  // its own time has passed. next_ moves on before the action runs, so an action that throws is
  // not tried again.
  while (next_ < script_.actions.size() && script_.actions[next_].atMicroseconds <= now) {
    CarryOut(script_.actions[next_++]);
  }
  if (next_ == script_.actions.size() && now >= script_.endMicroseconds) throw ScriptOver{};
}

void ReplayMachine::CarryOut(const TimedAction& timed) {
  std::visit(
      [&](const auto& action) {
        using A = std::decay_t<decltype(action)>;
        if constexpr (std::is_same_v<A, MovePointer>) {
          machine::HostPointer pointer = Pointer();
          pointer.x = action.x;
          pointer.y = action.y;
          SetPointer(pointer);
        } else if constexpr (std::is_same_v<A, SetButtons>) {
          // Starting from the current pointer keeps its position and the state of a button the
          // action does not name.
          machine::HostPointer pointer = Pointer();
          if (action.left) pointer.left = action.down;
          if (action.right) pointer.right = action.down;
          SetPointer(pointer);
        } else if constexpr (std::is_same_v<A, TypeKeys>) {
          // A full buffer drops the key, as the keyboard did.
          for (const machine::Key key : action.keys) PushKey(key);
        } else if constexpr (std::is_same_v<A, TakeShot>) {
          std::string error;
          if (!cli::WriteVisualPagePng(action.path, error)) throw ActionFailed{timed.line, error};
        } else if constexpr (std::is_same_v<A, SavePlanes>) {
          WritePlanes(action.base, timed.line);
        }
      },
      timed.action);
}

}  // namespace replay
