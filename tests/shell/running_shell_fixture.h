#pragma once
// The main screen as start-up leaves it (white canvases, marks drawn, the pointer shown), on a
// headless machine whose passes can follow a script, with the sound player on its timer, in a
// fresh picture directory of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/random.h"
#include "display/display.h"
#include "input/input.h"
#include "pictures/picture_dir_fixture.h"
#include "shell/shell.h"
#include "shell_fixture.h"
#include "sound/sound.h"
#include "sound/sound_fixture.h"

// A headless machine that runs a hook at every pass slot (after the clock moved on), so a
// test can type, move the pointer or stop a loop that would never end, pass by pass.
class ScriptedHost : public machine::HeadlessMachine {
 public:
  // Called with the number of pass slots so far, this one included.
  std::function<void(int64_t pass)> onPass;

  void PassSlot() override {
    HeadlessMachine::PassSlot();
    if (onPass) onPass(PassSlots());
  }
};

// Thrown from a hook to leave the loop under test.
struct StopRun {};

// The click feedback as the speaker plays it: rest, 400 Hz, rest, 300 Hz.
inline const std::vector<Played> kPressSounds = {{0, 120}, {400, 33}, {0, 120}, {300, 33}};
// The answer to a failed SAVE or LOAD.
inline const std::vector<Played> kErrorTones = {{1500, 33}, {1000, 33}};

inline std::vector<Played> Concat(std::initializer_list<std::vector<Played>> parts) {
  std::vector<Played> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class RunningShellTest : public PictureDirTest {
 protected:
  void SetUp() override {
    PictureDirTest::SetUp();
    auto owned = std::make_unique<ScriptedHost>();
    scripted = owned.get();
    host = scripted;
    machine::Install(std::move(owned));
    display::Reset();
    display::ChooseScreenPages();
    shell::Reset();
    input::Reset();
    sound::Reset();
    core::ResetRandom();
    host->SetStepTimerHandler(&sound::Player());

    // As start-up leaves it after showing the pointer.
    shell::CaptureGlyphs();
    display::ChooseScreenPages(0, 0);
    display::DrawLine({0, 0}, {320, 200}, 15, std::nullopt, display::LineKind::FilledBox);
    for (display::PageIndex page : {6, 5, 4}) display::CopyPage(0, page);
    shell::DrawMainScreen();
    shell::RefreshStatusPanel();
    input::ShowPointer();
    mainScreen = display::State().pages[0];
  }
  void TearDown() override {
    sound::Reset();
    PictureDirTest::TearDown();
  }

  // The pointer at a picture pixel with its buttons.
  void PointerAt(int x, int y, bool left = true, bool right = false) {
    host->SetPointer({x, y, left, right, false});
  }

  // Keys typed before anything reads them (at most 15, as the buffer holds).
  void Type(std::string_view keys) {
    for (char c : keys) ASSERT_TRUE(host->PushKey(machine::CharacterKey(static_cast<uint8_t>(c))));
  }

  // Keys typed one a pass from the next pass on, however many.
  void TypeOnePerPass(std::vector<machine::Key> keys) {
    auto next = std::make_shared<size_t>(0);
    scripted->onPass = [this, keys = std::move(keys), next](int64_t) {
      if (*next < keys.size()) host->PushKey(keys[(*next)++]);
    };
  }

  static std::vector<machine::Key> Keys(std::string_view text) {
    std::vector<machine::Key> keys;
    for (char c : text) keys.push_back(machine::CharacterKey(static_cast<uint8_t>(c)));
    return keys;
  }

  // Lets everything queued play out.
  void RunOutSound() {
    for (int64_t polls = 0; sound::WaitingEntries() != 0 || sound::StepsLeft() != 0; ++polls) {
      ASSERT_LT(polls, 10'000'000) << "the queue never drained";
      host->WaitPoll();
    }
  }

  std::vector<Played> Sounds() const {
    std::vector<Played> played;
    for (const auto& e : host->SoundLog()) played.push_back({e.frequency, e.steps, e.gap});
    return played;
  }

  int Visibility() { return host->Driver().Visibility(); }

  static const display::Page& PageData(display::PageIndex page) {
    return display::State().pages[page];
  }

  // Every pixel of a page in one colour.
  static void PaintPage(display::PageIndex page, int colour) {
    const display::PageIndex active = display::State().activePage;
    const display::PageIndex visual = display::State().visualPage;
    display::ChooseScreenPages(page, visual);
    display::DrawLine({0, 0}, {319, 199}, colour, std::nullopt, display::LineKind::FilledBox);
    display::ChooseScreenPages(active, visual);
  }

  // The name in the settings, shown on page 0 as a name entry would leave it.
  void NameThePicture(std::string_view name) {
    shell::State().pictureName = std::string(name);
    shell::RefreshStatusPanel();
    mainScreen = display::State().pages[0];
  }

  ScriptedHost* scripted = nullptr;
  // Page 0 as the main loop shows it with the current settings.
  display::Page mainScreen{};
};
