#pragma once
// A tool run on the running shell: the pointer follows a script, one step for each read of the
// tool loop, and the pages are kept after every iteration so a test can see what was shown.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "core/random.h"
#include "program/program.h"
#include "shell/running_shell_fixture.h"
#include "tools/tools.h"

using Fate = machine::Machine::PressFate;

struct Step {
  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;
  Fate fate = Fate::kSure;  // of this read's left press
};
inline Step Held(int x, int y) { return {x, y, true, false}; }
inline Step Up(int x, int y) { return {x, y, false, false}; }
inline Step Both(int x, int y) { return {x, y, true, true}; }
inline Step Right(int x, int y) { return {x, y, false, true}; }

// Left button down at `from`, moved in `moves` steps to `to` (whole pixels), let go there, then
// the right button to leave.
inline std::vector<Step> DragScript(std::pair<int, int> from, std::pair<int, int> to,
                                    int moves = 4) {
  std::vector<Step> script = {Held(from.first, from.second)};
  for (int i = 1; i <= moves; ++i)
    script.push_back(Held(from.first + (to.first - from.first) * i / moves,
                          from.second + (to.second - from.second) * i / moves));
  script.push_back(Up(to.first, to.second));
  script.push_back(Right(to.first, to.second));
  return script;
}

// The two undo tones, back to back.
inline const std::vector<Played> kUndoTones = {{620, 33}, {650, 33}};

// Pixels by position, with their colours.
using PixelColours = std::map<std::pair<int, int>, int>;

inline PixelColours Coloured(const PixelSet& set, int colour) {
  PixelColours map;
  for (const auto& p : set) map[p] = colour;
  return map;
}

inline PixelSet FilledRect(int x0, int y0, int x1, int y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  PixelSet set;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (display::OnPage(x, y)) set.insert({x, y});
  return set;
}

inline PixelSet RectOutline(int x0, int y0, int x1, int y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  PixelSet set;
  for (const auto& p : FilledRect(x0, y0, x1, y1))
    if (p.first == x0 || p.first == x1 || p.second == y0 || p.second == y1) set.insert(p);
  return set;
}

class ToolTest : public RunningShellTest {
 protected:
  // Runs the tool until it returns; shown[i] and picture[i] are pages 0 and 5 after its
  // iteration i, entryShown page 0 before the first. A loop that outlives its script fails.
  void RunTool(void (*tool)(), const std::vector<Step>& script) {
    shown.clear();
    picture.clear();
    size_t next = 0;
    scripted->onPass = [&](int64_t) {
      if (next == 0) entryShown = PageData(0);
      TakeStep(script, next);
    };
    try {
      tool();
    } catch (const StopRun&) {
      ADD_FAILURE() << "the tool loop did not end at the right button";
    }
    scripted->onPass = nullptr;
    scripted->fate = Fate::kSure;
    EXPECT_EQ(next, script.size());
    RunOutSound();
  }

  // A read of the tool loop: keeps pages 0 and 5 as the iteration before it left them (none
  // before the first step), then puts the pointer where step `next` says. A read past the last
  // step means the loop outlived its script, which is stopped.
  void TakeStep(const std::vector<Step>& script, size_t& next) {
    if (next > 0) {
      shown.push_back(PageData(0));
      picture.push_back(PageData(5));
    }
    if (next == script.size()) throw StopRun{};
    const Step& s = script[next++];
    PointerAt(s.x, s.y, s.left, s.right);
    // A take-back waits to be asked for, as the host keeps it.
    if (scripted->fate != Fate::kTakenBack) scripted->fate = s.fate;
  }

  // What a loop left once both fingers were down a while: pages 0 and 5 after the last of
  // those iterations and the two after it, the picture and undo page at the end, the sounds.
  struct FingerUndo {
    std::vector<display::Page> shown, picture;
    display::Page finalPicture, undoPage;
    std::vector<Played> sounds;
  };
  enum FingerWay { kWaited, kTakenBack, kNeverTakenBack };
  // After `prefix`, a first finger lands at `at`, goes on to `to` and a second joins within the
  // join wait, reaching the loop as `way` says: kWaited, the press held until the second came
  // (nothing, then both where the first landed); kTakenBack, pressed at once and taken back;
  // kNeverTakenBack, pressed at once with nothing taken back. `run` runs the loop on its
  // script, from the picture `colourAt` paints and the run's first random state.
  FingerUndo RunFingerUndo(const std::function<void(const std::vector<Step>&)>& run,
                           std::vector<Step> script, FingerWay way, std::pair<int, int> at,
                           std::pair<int, int> to, const std::function<int(int, int)>& colourAt) {
    const auto [x, y] = at;
    const auto [x1, y1] = to;
    const Fate may = way == kTakenBack ? Fate::kMayBeTakenBack : Fate::kSure;
    const Fate back = way == kTakenBack ? Fate::kTakenBack : Fate::kSure;
    const std::vector<Step> finger =
        way == kWaited ? std::vector<Step>{Up(x, y), Up(x, y), Up(x, y)}
                       : std::vector<Step>{{x, y, true, false, may},
                                           {(x + x1) / 2, (y + y1) / 2, true, false, may},
                                           {x1, y1, true, false, may}};
    script.insert(script.end(), finger.begin(), finger.end());
    script.insert(
        script.end(),
        {{x, y, true, true, back}, Both(x, y), Both(x, y), Up(x1, y1), Up(x1, y1), Right(x1, y1)});
    core::ResetRandom();
    SetPicture(colourAt);
    display::CopyPage(7, 0);
    host->ClearSoundLog();
    run(script);
    FingerUndo undo;
    // A loop that reads again while the left is held (the fill) takes more of the script
    // per iteration: the last reads, with both buttons up, line the runs up.
    undo.shown.assign(shown.end() - 3, shown.end());
    undo.picture.assign(picture.end() - 3, picture.end());
    undo.finalPicture = PageData(5);
    undo.undoPage = PageData(6);
    undo.sounds = Sounds();
    return undo;
  }

  // The tool started by its main screen button, the button still held: the main loop's pass
  // reads the first step, the tool the rest. It plays the press sounds, comes back to the main
  // screen and leaves the same picture as the tool run straight from the second step.
  // Returns that picture.
  display::Page StartFromMainLoop(const tools::Tool& tool, const std::vector<Step>& steps,
                                  const std::function<int(int, int)>& colourAt) {
    SetPicture(colourAt);
    display::CopyPage(7, 0);
    host->ClearSoundLog();
    RunTool(program::MainLoopPass, steps);
    EXPECT_EQ(Sounds(), kPressSounds);
    EXPECT_TRUE(PageData(0) == mainScreen);
    const display::Page started = PageData(5);

    SetPicture(colourAt);
    display::CopyPage(7, 0);
    RunTool(tool.routine, std::vector<Step>(steps.begin() + 1, steps.end()));
    EXPECT_TRUE(started == PageData(5));
    return started;
  }

  // A colour picked before the tool starts, shown in the colour well the tool comes back to.
  void UseColour(int colour) {
    shell::State().currentColour = static_cast<int16_t>(colour);
    display::CopyPage(7, 0);
    shell::RefreshStatusPanel();
    mainScreen = PageData(0);
  }

  // Pages 5 and 6 (the picture and the undo page) painted pixel by pixel.
  static void SetPicture(const std::function<int(int, int)>& colourAt) {
    for (display::PageIndex page : {5, 6})
      for (int y = 0; y < display::kHeight; ++y)
        for (int x = 0; x < display::kWidth; ++x)
          display::PutPixel(display::State().pages[page], x, y, colourAt(x, y));
  }

  // The pixels of a page that are not `background`, with their colours.
  static PixelColours NotColour(const display::Page& page, int background = 15) {
    PixelColours map;
    for (int y = 0; y < display::kHeight; ++y)
      for (int x = 0; x < display::kWidth; ++x)
        if (const int c = display::PixelAt(page, x, y); c != background) map[{x, y}] = c;
    return map;
  }

  static int PixelOf(const display::Page& page, int x, int y) {
    return display::PixelAt(page, x, y);
  }

  display::Page entryShown{};
  std::vector<display::Page> shown;
  std::vector<display::Page> picture;
};
