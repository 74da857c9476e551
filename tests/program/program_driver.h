#pragma once
// Program tests read like a person at the machine: a Session collects what they do and when
// (move, press, click, drag, type, wait), then runs the whole program on the replay machine
// in a folder of its own up to the end of it, and lets the test look at the pages, the files
// and the sound afterwards.
//
//   Session s;
//   s.Start().Click(controls::ControlPoint(shell::Control::Save)).Type("CAT<Enter>").Wait(500);
//   s.Run();
//   EXPECT_EQ(s.Pixel(0, 10, 20), 15);
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "controls.h"
#include "display/display.h"
#include "machine/headless/headless_machine.h"
#include "pictures/pictures.h"
#include "replay/replay_machine.h"
#include "replay/replay_run.h"
#include "replay/replay_script.h"
#include "run_state.h"
#include "temp_folder.h"

namespace program_test {

namespace fs = std::filesystem;

enum class Button { Left, Right, Both };

using At = controls::At;

// The fixture intro pictures: one colour each, with bits in several planes so a plane read
// into the wrong place shows.
inline constexpr int kSplashColour = 13;
inline constexpr int kTitleColour = 10;

// Virtual times from the start of the run: the splash with its jingle is over and the title
// is shown by kTitleShownMs; a key then, and the click sound after it, leave the main screen
// up and the main loop polling by kMainScreenMs.
inline constexpr int kTitleShownMs = 8500;
inline constexpr int kMainScreenMs = 11000;

// A button held this long is seen by a polling loop about forty times.
inline constexpr int kClickHoldMs = 100;
// How long a drag takes between two pointer positions.
inline constexpr int kDragStepMs = 20;

// Writes the four plane files of a picture all in one colour.
inline void WriteOneColourPicture(const fs::path& folder, std::string_view base, int colour,
                                  std::string_view extension = ".ART") {
  for (int k = 0; k < 4; ++k) {
    const std::vector<uint8_t> plane(pictures::kLongestData, (colour >> k) & 1 ? 0xFF : 0x00);
    const fs::path name = folder / pictures::PlaneFileName(base, k, extension);
    std::FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr) << name;
    const std::vector<uint8_t> bytes = pictures::PlaneFileBytes(plane);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    ASSERT_EQ(std::fclose(file), 0);
  }
}

class Session {
 public:
  // A fresh folder holding the fixture intro pictures.
  Session() {
    WriteOneColourPicture(Folder(), "MORVIX", kSplashColour);
    WriteOneColourPicture(Folder(), "QUORTEL", kTitleColour);
  }
  // Later tests get a plain machine without this one's script or records.
  ~Session() { FreshRun<machine::HeadlessMachine>(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // --- What the person does, at the current moment ------------------------------------
  Session& Wait(int ms) {
    now_ += int64_t{ms} * 1000;
    return *this;
  }
  Session& MoveTo(int x, int y) { return Do(replay::MovePointer{x, y}); }
  Session& MoveTo(At at) { return MoveTo(at.x, at.y); }
  Session& Press(Button button = Button::Left) { return Do(Buttons(button, true)); }
  Session& Release(Button button = Button::Left) { return Do(Buttons(button, false)); }
  // Move there, hold the button long enough for a polling loop to see it, let go.
  Session& Click(int x, int y, Button button = Button::Left) {
    return MoveTo(x, y).Press(button).Wait(kClickHoldMs).Release(button);
  }
  Session& Click(At at, Button button = Button::Left) { return Click(at.x, at.y, button); }
  Session& RightClick(int x, int y) { return Click(x, y, Button::Right); }
  Session& RightClick(At at) { return RightClick(at.x, at.y); }
  // Left button down at `from`, the pointer moved a pixel step at a time in `steps` steps to
  // `to`, let go there.
  Session& Drag(At from, At to, int steps = 10) {
    MoveTo(from).Press().Wait(kDragStepMs);
    for (int i = 1; i <= steps; ++i) {
      MoveTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
      Wait(kDragStepMs);
    }
    return Release();
  }
  // Keys typed at once, written as on a script's key line: "CAT<Enter>", "<Up>", "<Lt>".
  Session& Type(std::string_view text) { return Do(replay::TypeKeys{replay::ParseKeyText(text)}); }
  // One named key: Key("Enter").
  Session& Key(std::string_view name) { return Type("<" + std::string(name) + ">"); }
  // A key held down and let go, as a script's keydown and keyup lines: "Right", "Space".
  Session& KeyDown(std::string_view name) { return Do(replay::HoldKey{std::string(name), true}); }
  Session& KeyUp(std::string_view name) { return Do(replay::HoldKey{std::string(name), false}); }
  // The shown page as a PNG, plane files of page 0, both in the session's folder.
  Session& Shot(const std::string& name) { return Do(replay::TakeShot{name}); }
  Session& Planes(const std::string& base) { return Do(replay::SavePlanes{base}); }
  // Lines of a replay script, as the replay program reads them, from the current moment on.
  Session& Follow(const std::string& lines) {
    std::istringstream in(lines);
    const replay::Script more = replay::ParseScript(in);
    for (replay::TimedAction timed : more.actions) {
      timed.atMicroseconds += now_;
      script_.actions.push_back(std::move(timed));
    }
    now_ += more.endMicroseconds;
    return *this;
  }
  // Every frame the run presents, written to `folder` as the replay program's --frames does.
  Session& FramesTo(const fs::path& folder) {
    framesFolder_ = folder;
    return *this;
  }
  // Through the intro to the main screen: the title is left with a key.
  Session& Start() { return Wait(kTitleShownMs).Key("Enter").Wait(kMainScreenMs - kTitleShownMs); }

  // The moment the next action happens at, in virtual milliseconds from the start.
  int Ms() const { return static_cast<int>(now_ / 1000); }
  const fs::path& Folder() const { return folder_.Path(); }

  // --- The run ------------------------------------------------------------------------
  // Runs the program in the session's folder until the script is over (or the program ends
  // or fails first), as the settings ask.
  const replay::RunOutcome& Run(const settings::Settings& chosen = {}) {
    script_.endMicroseconds = now_;
    // From the start of a run, as a new process of the replay program has it.
    host_ = &FreshRun<replay::ReplayMachine>(script_, chosen);
    if (!framesFolder_.empty()) host_->WriteFramesTo(framesFolder_);
    const ScopedCurrentFolder in(Folder());
    outcome_ = replay::RunReplay(*host_, chosen);
    return outcome_;
  }
  const replay::RunOutcome& Outcome() const { return outcome_; }
  // Where the run stopped on the virtual clock.
  int64_t EndedAtMicroseconds() const { return host_->NowMicroseconds(); }

  // --- What is left afterwards --------------------------------------------------------
  static int Pixel(display::PageIndex page, int x, int y) {
    return display::PixelAt(display::State().pages[page], x, y);
  }
  const std::vector<machine::RecordedEntry>& SoundLog() const { return host_->SoundLog(); }
  replay::ReplayMachine& Machine() const { return *host_; }
  fs::path File(const std::string& name) const { return folder_ / name; }

 private:
  // The action put in place as its own alternative: moving a whole replay::Action makes GCC 12
  // warn of the alternatives it does not hold as maybe uninitialised.
  template <typename A>
  Session& Do(A action) {
    replay::TimedAction& timed = script_.actions.emplace_back();
    timed.atMicroseconds = now_;
    timed.action.emplace<A>(std::move(action));
    return *this;
  }
  static replay::SetButtons Buttons(Button button, bool down) {
    return {down, button != Button::Right, button != Button::Left};
  }

  ScopedTempFolder folder_{"quortel-program"};
  fs::path framesFolder_;
  replay::Script script_;
  int64_t now_ = 0;
  replay::ReplayMachine* host_ = nullptr;
  replay::RunOutcome outcome_;
};

// A replay script's line that moves the pointer there.
inline std::string MoveLine(At at) {
  return "move " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
}

// Long enough for a button's click feedback to be over.
inline constexpr int kFeedbackMs = 800;

// A filled box drawn from (40, 40) to (90, 80) with the filled box tool, which stays chosen;
// DrawBoxAndLeave then goes back to the main screen.
inline void DrawBox(Session& s) {
  s.Click(controls::ControlPoint(shell::Control::FilledRectangle)).Wait(kFeedbackMs);
  s.Drag({40, 40}, {90, 80}).Wait(300);
}
inline void DrawBoxAndLeave(Session& s) {
  DrawBox(s);
  s.RightClick(60, 60).Wait(500);
}

// Every pixel of a page that is not `colour`, counted.
inline int PixelsNotColour(display::PageIndex page, int colour) {
  int count = 0;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x) count += Session::Pixel(page, x, y) != colour;
  return count;
}

}  // namespace program_test
