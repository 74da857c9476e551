#pragma once
// The main screen as the program's own start-up leaves it (white canvases, marks drawn, the
// pointer shown, the title left with a key), on a headless machine whose passes can follow a
// script, with the sound player on its timer, in a fresh picture directory of its own. Passes
// and sound are counted from there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "controls.h"
#include "display/display.h"
#include "input/input.h"
#include "intro_fixture.h"
#include "pictures/picture_dir_fixture.h"
#include "program/program.h"
#include "run_state.h"
#include "scripted_host.h"
#include "shell/shell.h"
#include "shell_fixture.h"
#include "sound/sound.h"
#include "sound/sound_fixture.h"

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
    scripted = &FreshRun<ScriptedHost>();
    host = scripted;
    {
      // The intro reads its pictures from a folder of their own, so the picture directory
      // holds only what a test writes.
      const IntroPictures intro;
      program::StartUp();
    }
    // As the run goes on from start-up.
    input::ShowPointer();
    // The title's click has played out by the time a test acts.
    RunOutSound();
    host->ClearSoundLog();
    scripted->firstPass = scripted->PassSlots();
    mainScreen = display::State().pages[0];
  }
  void TearDown() override { sound::Reset(); }

  // Pass slots since the main screen came up.
  int64_t Passes() const { return scripted->PassSlots() - scripted->firstPass; }

  // The pointer at a picture pixel with its buttons.
  void PointerAt(int x, int y, bool left = true, bool right = false) {
    host->SetPointer({x, y, left, right, false});
  }
  void PointerAt(controls::At at, bool left = true, bool right = false) {
    PointerAt(at.x, at.y, left, right);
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

  // One plane of a page as bytes.
  static std::vector<uint8_t> PlaneOf(display::PageIndex page, int k) {
    const auto plane = display::ReadPagePlane(page, k);
    return std::vector<uint8_t>(plane.begin(), plane.end());
  }

  // After a command: page 0 active and shown with the main screen, the pointer shown.
  void ExpectBackOnTheMainScreen(const display::Page& screen) {
    EXPECT_EQ(display::State().activePage, 0);
    EXPECT_EQ(display::State().visualPage, 0);
    EXPECT_TRUE(PageData(0) == screen);
    EXPECT_EQ(Visibility(), 0);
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
