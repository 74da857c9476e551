// The web app's machine on a browser side the test scripts: events become the pointer, buttons
// and keys the program reads, and the shown page reaches the canvas as the window would show it.
#include "machine/web/web_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fake_page.h"
#include "machine/host/finger_chord.h"
#include "machine/web/page.h"
#include "settings/settings.h"

namespace {

using machine::WebMachine;
namespace page = machine::page;

class WebMachineTest : public ::testing::Test {
 protected:
  void SetUp() override { fake_page::Reset(); }

  static void Push(int kind, int a = 0, int b = 0, int c = 0, int d = 0, std::string name = {}) {
    fake_page::Event event;
    event.kind = kind;
    event.numbers[0] = a;
    event.numbers[1] = b;
    event.numbers[2] = c;
    event.numbers[3] = d;
    event.name = std::move(name);
    fake_page::Current().events.push_back(event);
  }
  static int NowMs() { return static_cast<int>(fake_page::Current().nowMs); }
};

// A press and its release in one batch of the browser's events: the program still reads the
// press once, and the release at its next read.
TEST_F(WebMachineTest, AClickWhoseReleaseCameWithItsPressIsReadPressedOnce) {
  WebMachine host;
  Push(page::kMove, 320, 240);
  Push(page::kButton, 0, 1);
  Push(page::kButton, 0, 0);
  host.PassSlot();
  const machine::HostPointer pressed = host.Pointer();
  EXPECT_TRUE(pressed.left);
  EXPECT_EQ(pressed.x, 160);
  EXPECT_EQ(pressed.y, 100);
  host.PassSlot();
  EXPECT_FALSE(host.Pointer().left);
}

TEST_F(WebMachineTest, APointOnTheCanvasMapsToThePixelUnderIt) {
  struct Case {
    int canvasW, canvasH;
    int x, y;
    int pictureX, pictureY;
  };
  const Case cases[] = {
      {640, 480, 0, 0, 0, 0},
      {640, 480, 639, 479, 319, 199},
      // Letterboxed left and right: the picture is 800 wide from x = 100.
      {1000, 600, 100, 0, 0, 0},
      {1000, 600, 50, 300, 0, 100},
      {1000, 600, 899, 599, 319, 199},
      {1000, 600, 960, 10, 319, 3},
  };
  for (const Case& c : cases) {
    fake_page::Reset();
    WebMachine host;
    // The canvas's size as the browser reports it after a resize.
    Push(page::kResize, c.canvasW, c.canvasH);
    Push(page::kMove, c.x, c.y);
    host.PassSlot();
    const machine::HostPointer pointer = host.Pointer();
    EXPECT_EQ(pointer.x, c.pictureX)
        << c.canvasW << "x" << c.canvasH << " at " << c.x << "," << c.y;
    EXPECT_EQ(pointer.y, c.pictureY)
        << c.canvasW << "x" << c.canvasH << " at " << c.x << "," << c.y;
  }
}

// One finger presses the left button only when the join wait is over, and the pacing wakes in
// time for it; the pointer goes to the finger at once.
TEST_F(WebMachineTest, AFingerPressesLeftWhenTheJoinWaitIsOver) {
  WebMachine host;
  const int down = NowMs();
  Push(page::kFingerDown, 7, 160, 120, down);
  host.PassSlot();
  machine::HostPointer pointer = host.Pointer();
  EXPECT_FALSE(pointer.left);
  EXPECT_EQ(pointer.x, 80);
  EXPECT_EQ(pointer.y, 50);
  int pressedAt = -1;
  for (int pass = 0; pass < 200 && pressedAt < 0; ++pass) {
    host.PassSlot();
    if (host.Pointer().left) pressedAt = NowMs();
  }
  const int waitMs = static_cast<int>(machine::FingerChord::kJoinWait / 1000);
  EXPECT_GE(pressedAt - down, waitMs);
  EXPECT_LE(pressedAt - down, waitMs + 5);
  Push(page::kFingerUp, 7, 0, 0, NowMs());
  host.PassSlot();
  EXPECT_FALSE(host.Pointer().left);
}

TEST_F(WebMachineTest, TwoFingersTogetherAreBothButtonsAndCtrlZTheMiddle) {
  WebMachine host;
  Push(page::kFingerDown, 1, 100, 100, NowMs());
  Push(page::kFingerDown, 2, 300, 100, NowMs() + 30);
  host.PassSlot();
  machine::HostPointer pointer = host.Pointer();
  EXPECT_TRUE(pointer.left && pointer.right);
  // The first finger moves the pointer, the second does not.
  EXPECT_EQ(pointer.x, 50);
  Push(page::kFingerUp, 2, 0, 0, NowMs());
  host.PassSlot();
  pointer = host.Pointer();
  EXPECT_FALSE(pointer.left || pointer.right);

  Push(page::kUndo, 1);
  host.PassSlot();
  EXPECT_TRUE(host.Pointer().middle);
  Push(page::kUndo, 0);
  host.PassSlot();
  EXPECT_FALSE(host.Pointer().middle);
}

TEST_F(WebMachineTest, TypedCharactersAndNamedKeysReachTheBufferAsThePcCodesThem) {
  WebMachine host;
  Push(page::kCharacter, 'a');
  Push(page::kCharacter, 0xE9);    // é, 130 in the PC's set
  Push(page::kCharacter, 0x20AC);  // €, which the set lacks: dropped
  Push(page::kNamedKey, 0, 0, 0, 0, "Esc");
  Push(page::kNamedKey, 0, 0, 0, 0, "Up");
  Push(page::kNamedKey, 0, 0, 0, 0, "Hyper");  // no such key: dropped
  host.PassSlot();
  const std::vector<machine::Key> expected = {machine::CharacterKey('a'),
                                              machine::CharacterKey(130), machine::CharacterKey(27),
                                              machine::ScanKey(72)};
  std::vector<machine::Key> keys;
  while (const std::optional<machine::Key> key = host.Keys().Take()) keys.push_back(*key);
  EXPECT_EQ(keys, expected);
}

// Colour 1 (blue) everywhere: plane 0 set, the others clear.
struct BluePage {
  std::array<uint8_t, machine::kPlaneBytes> set;
  std::array<uint8_t, machine::kPlaneBytes> clear{};
  BluePage() { set.fill(0xFF); }
  machine::PlaneView View() const {
    return {{set.data(), clear.data(), clear.data(), clear.data()}};
  }
};

// The canvas takes RGBA bytes: 0xAABBGGRR in a little-endian word.
constexpr uint32_t kBlue = 0xFFAA0000u;
constexpr uint32_t kBlack = 0xFF000000u;

TEST_F(WebMachineTest, TheShownPageReachesTheCanvasLetterboxedAndOnlyWhenItChanged) {
  fake_page::Current().canvasW = 1000;
  fake_page::Current().canvasH = 600;
  WebMachine host;
  const BluePage blue;
  host.ShowPlanes(blue.View());
  host.PassSlot();
  fake_page::Page& page = fake_page::Current();
  ASSERT_EQ(page.canvas.size(), 1000u * 600u);
  EXPECT_EQ(page.canvas[300 * 1000 + 500], kBlue);
  EXPECT_EQ(page.canvas[300 * 1000 + 50], kBlack);
  EXPECT_EQ(page.canvas[300 * 1000 + 950], kBlack);

  // An unchanged frame is not put again, however many fall due.
  const int puts = page.puts;
  for (int pass = 0; pass < 100; ++pass) host.PassSlot();
  EXPECT_EQ(page.puts, puts);

  // A new size: the next frame is drawn whole at it.
  page.canvasW = 400;
  page.canvasH = 300;
  Push(page::kResize, 400, 300);
  host.PassSlot();
  for (int pass = 0; pass < 20; ++pass) host.PassSlot();
  ASSERT_EQ(page.canvas.size(), 400u * 300u);
  EXPECT_EQ(page.canvas[0], kBlue);
  EXPECT_EQ(page.canvas[299 * 400 + 399], kBlue);
}

}  // namespace

namespace {

// In a tool loop a finger presses as it lands and draws as it goes. A second finger within the
// join wait takes that press back: both are read where the first landed, once as taken back,
// and the first finger's way comes after. Without a second the press is sure once the wait is
// over, and a tap is a click.
TEST_F(WebMachineTest, OnTheCanvasAFingerPressesAtOnceAndASecondTakesItBack) {
  using Fate = machine::Machine::PressFate;
  struct Read {
    int x;
    bool left, right;
    Fate fate;
  };
  struct Case {
    const char* what;
    int secondAtMs;           // after the first landed; -1: none
    int liftAtMs;             // the first finger lifted; -1: held
    std::vector<Read> reads;  // the reads that differ from the one before, in order
  };
  const Case cases[] = {
      {"a second finger within the wait",
       40,
       -1,
       {{50, true, false, Fate::kMayBeTakenBack},
        {100, true, false, Fate::kMayBeTakenBack},
        {50, true, true, Fate::kTakenBack},
        {100, true, true, Fate::kSure}}},
      {"no second finger",
       -1,
       -1,
       {{50, true, false, Fate::kMayBeTakenBack},
        {100, true, false, Fate::kMayBeTakenBack},
        {100, true, false, Fate::kSure}}},
      {"a tap",
       -1,
       10,
       {{50, true, false, Fate::kMayBeTakenBack}, {50, false, false, Fate::kSure}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_page::Reset();
    WebMachine host;
    machine::Machine& program = host;
    program.SetOnCanvas(true);
    const int down = NowMs();
    Push(page::kFingerDown, 1, 100, 100, down);
    std::vector<Read> reads;
    bool moved = false, second = false, lifted = false;
    for (int pass = 0; pass < 200; ++pass) {
      const int since = NowMs() - down;
      if (!moved && c.liftAtMs < 0 && since >= 20) {
        Push(page::kFingerMove, 1, 200, 100, NowMs());
        moved = true;
      }
      if (!second && c.secondAtMs >= 0 && since >= c.secondAtMs) {
        Push(page::kFingerDown, 2, 300, 100, NowMs());
        second = true;
      }
      if (!lifted && c.liftAtMs >= 0 && since >= c.liftAtMs) {
        Push(page::kFingerUp, 1, 0, 0, NowMs());
        lifted = true;
      }
      host.PassSlot();
      const machine::HostPointer pointer = host.Pointer();
      const Read read{pointer.x, pointer.left, pointer.right,
                      pointer.left ? program.LeftPressFate() : Fate::kSure};
      const auto same = [&](const Read& r) {
        return r.x == read.x && r.left == read.left && r.right == read.right && r.fate == read.fate;
      };
      if (reads.empty() ? read.left : !same(reads.back())) reads.push_back(read);
    }
    ASSERT_EQ(reads.size(), c.reads.size());
    for (size_t i = 0; i < reads.size(); ++i) {
      EXPECT_EQ(reads[i].x, c.reads[i].x) << "read " << i;
      EXPECT_EQ(reads[i].left, c.reads[i].left) << "read " << i;
      EXPECT_EQ(reads[i].right, c.reads[i].right) << "read " << i;
      EXPECT_EQ(reads[i].fate, c.reads[i].fate) << "read " << i;
    }
  }
}

// A stroke by a finger starts where the finger landed, though it is pressed only once the
// join wait is over: the way it went meanwhile follows the press.
TEST_F(WebMachineTest, AFingersStrokeStartsWhereItLanded) {
  WebMachine host;
  const int down = NowMs();
  Push(page::kFingerDown, 3, 100, 100, down);
  Push(page::kFingerMove, 3, 200, 100, down + 20);
  Push(page::kFingerMove, 3, 300, 100, down + 40);
  std::vector<int> pressedAt;  // the picture x of every read with the left button down
  for (int pass = 0; pass < 100; ++pass) {
    host.PassSlot();
    const machine::HostPointer pointer = host.Pointer();
    if (pointer.left) pressedAt.push_back(pointer.x);
  }
  ASSERT_FALSE(pressedAt.empty());
  EXPECT_EQ(pressedAt.front(), 50);
  EXPECT_EQ(pressedAt.back(), 150);
}

}  // namespace

namespace {

// Counts the speaker's steps; sounds a tone from the first step or stays silent.
class CountingPlayer : public machine::StepTimerHandler {
 public:
  explicit CountingPlayer(int frequency) : frequency_(frequency) {}
  machine::StepOutput OnStep() override {
    ++steps;
    return {.frequency = frequency_, .started = std::nullopt, .idle = frequency_ == 0};
  }
  int64_t steps = 0;

 private:
  int frequency_;
};

constexpr double kStepsPerSecond = 1193180.0 / 2048.0;

// Runs passes until the browser's clock is `ms` further on.
void RunFor(WebMachine& host, double ms) {
  const double until = fake_page::Current().nowMs + ms;
  while (fake_page::Current().nowMs < until) host.PassSlot();
}

// The speaker's steps keep to real time whoever keeps them: the audio clock while it runs,
// the wall clock before (no tap yet) and after it stalls, with no burst of steps between.
TEST_F(WebMachineTest, TheSpeakersStepsKeepToRealTimeAcrossTheAudioClockStartingAndStalling) {
  fake_page::Page& page = fake_page::Current();
  page.audioRate = 48000;
  WebMachine host;
  CountingPlayer player(440);
  host.SetStepTimerHandler(&player);
  const double start = page.nowMs;
  RunFor(host, 500);  // before the first tap: silent, by the wall clock
  EXPECT_TRUE(page.plays.empty());
  page.SetAudioRunning(true);
  RunFor(host, 1000);
  EXPECT_FALSE(page.plays.empty());
  page.SetAudioRunning(false);  // the clock stalls: the wall clock goes on
  const size_t played = page.plays.size();
  RunFor(host, 500);
  EXPECT_EQ(page.plays.size(), played);
  const double seconds = (page.nowMs - start) / 1000;
  // Within a few steps, and the audio clock's lead (60 ms) at most ahead.
  EXPECT_NEAR(static_cast<double>(player.steps), seconds * kStepsPerSecond, 0.07 * kStepsPerSecond);
}

// While the clock runs, sound is queued back to back, never far ahead of the clock; rests,
// digital silence, are not queued at all.
TEST_F(WebMachineTest, SoundIsQueuedBackToBackALittleAheadAndSilenceNotAtAll) {
  fake_page::Page& page = fake_page::Current();
  page.audioRate = 48000;
  page.SetAudioRunning(true);
  {
    WebMachine host;
    CountingPlayer tone(440);
    host.SetStepTimerHandler(&tone);
    RunFor(host, 1000);
    ASSERT_GT(page.plays.size(), 50u);
    for (size_t i = 1; i < page.plays.size(); ++i) {
      ASSERT_EQ(page.plays[i].startSample, page.plays[i - 1].startSample + page.plays[i - 1].count);
    }
    const fake_page::Page::Play& last = page.plays.back();
    fake_page::CatchUpAudio(page);
    EXPECT_LE(last.startSample + last.count - page.audioSamples, 0.06 * 48000 + 512);
    host.SetStepTimerHandler(nullptr);
  }
  page.plays.clear();
  WebMachine host;
  CountingPlayer silence(0);
  host.SetStepTimerHandler(&silence);
  RunFor(host, 1000);
  EXPECT_GT(silence.steps, 500);
  EXPECT_TRUE(page.plays.empty());
}

}  // namespace

namespace {

// The hand's settings in the web app, as the window takes them: its buttons and keys go
// through the same loop and the same Hands, so the chord wait, click to drag and the keyboard
// pointer work there too.

// "L.R": the buttons the program reads.
std::string Buttons(const machine::HostPointer& p) {
  return std::string(p.left ? "L" : ".") + (p.middle ? "M" : ".") + (p.right ? "R" : ".");
}

// Passes for `ms` of the browser's clock, the program reading the pointer at each as its loops do;
// every reading, in order, without repeats.
std::vector<std::string> PassesFor(WebMachine& host, double ms) {
  std::vector<std::string> read;
  const double until = fake_page::Current().nowMs + ms;
  while (fake_page::Current().nowMs < until) {
    host.PassSlot();
    const std::string buttons = Buttons(host.Pointer());
    if (read.empty() || read.back() != buttons) read.push_back(buttons);
  }
  return read;
}

// While the host runs for `ms` more: its longest wait in ms, and the passes it ran a second.
struct Rests {
  int longest = 0;
  double passesPerSecond = 0;
};
Rests RestsFor(WebMachine& host, double ms) {
  fake_page::Page& page = fake_page::Current();
  page.waits.clear();
  const double until = page.nowMs + ms;
  int passes = 0;
  for (; page.nowMs < until; ++passes) host.PassSlot();
  const int longest = page.waits.empty() ? 0 : *std::ranges::max_element(page.waits);
  return {longest, passes * 1000 / ms};
}

// A tab with nothing to draw or sound sleeps a quarter of a second at a time, but only after
// two quiet seconds, and its passes still come 400 a second on average; a frame drawn or a
// sound playing keeps its rests short, and input still ends a sleep at once.
TEST_F(WebMachineTest, ARestSleepsLongOnlyWhenNothingIsDrawnOrSounding) {
  fake_page::Page& page = fake_page::Current();
  WebMachine host;
  BluePage blue;
  host.ShowPlanes(blue.View());
  EXPECT_LE(RestsFor(host, 1500).longest, 25);
  // Over ten seconds a sleep cut off at the end undercounts the passes by 2.5% at most.
  const Rests asleep = RestsFor(host, 10000);
  EXPECT_EQ(asleep.longest, 250);
  EXPECT_NEAR(asleep.passesPerSecond, machine::PassesPerSecond, 0.05 * machine::PassesPerSecond);

  Push(page::kMove, 10, 10);
  const double before = page.nowMs;
  host.PassSlot();
  EXPECT_LT(page.nowMs - before, 5);

  blue.set[0] = 0;  // a frame drawn: short rests again
  EXPECT_LE(RestsFor(host, 1500).longest, 25);
  EXPECT_EQ(RestsFor(host, 1500).longest, 250);

  page.audioRate = 48000;
  page.SetAudioRunning(true);
  CountingPlayer tone(440);
  host.SetStepTimerHandler(&tone);
  EXPECT_LE(RestsFor(host, 5000).longest, 25);
}

// Two buttons 40 ms apart, either first: with the chord wait they come together (an undo) and
// the first is never read alone, which would put the tool down (the right) or start a stroke.
TEST_F(WebMachineTest, TheChordWaitBringsTwoButtonsFortyMillisecondsApartTogether) {
  for (const int first : {0, 2}) {
    fake_page::Reset();
    settings::Settings chosen;
    chosen.chordWaitMs = 80;
    WebMachine host(chosen);
    host.SetOnCanvas(true);
    Push(page::kMove, 320, 240);
    Push(page::kButton, first, 1);
    std::vector<std::string> read = PassesFor(host, 40);
    Push(page::kButton, 2 - first, 1);
    const std::vector<std::string> after = PassesFor(host, 40);
    read.insert(read.end(), after.begin(), after.end());
    EXPECT_EQ(read, (std::vector<std::string>{"...", "L.R"})) << "first " << first;
  }
  // Without the wait the browser gives each button as it comes.
  fake_page::Reset();
  WebMachine host;
  Push(page::kButton, 0, 1);
  EXPECT_EQ(PassesFor(host, 40), (std::vector<std::string>{"L.."}));
}

// Click to drag: on the canvas a click holds the left button until the next one.
TEST_F(WebMachineTest, ClickToDragHoldsTheLeftButtonOnTheCanvas) {
  settings::Settings chosen;
  chosen.clickToDrag = true;
  WebMachine host(chosen);
  host.SetOnCanvas(true);
  Push(page::kButton, 0, 1);
  Push(page::kButton, 0, 0);
  EXPECT_EQ(PassesFor(host, 20), (std::vector<std::string>{"L.."}));
  EXPECT_TRUE(host.LatchHeld());
  Push(page::kButton, 0, 1);
  Push(page::kButton, 0, 0);
  EXPECT_EQ(PassesFor(host, 20), (std::vector<std::string>{"..."}));
}

// With --keyboard the arrows move the pointer and Space is the left button, and the keys they
// would type are swallowed; without it they type as they always did.
TEST_F(WebMachineTest, TheKeyboardPointerTakesItsKeysOnlyWhenAsked) {
  for (const bool keyboard : {false, true}) {
    fake_page::Reset();
    settings::Settings chosen;
    chosen.keyboard = keyboard;
    WebMachine host(chosen);
    // A press as the browser gives it: the pointer key, then what it types.
    Push(page::kPointerKey, 1, 0, 0, 1, "ArrowRight");
    Push(page::kNamedKey, 0, 0, 0, 0, "Right");
    Push(page::kPointerKey, 0, 0, 0, 0, "ArrowRight");
    Push(page::kPointerKey, 1, 0, 0, 1, "Space");
    Push(page::kCharacter, ' ');
    host.PassSlot();
    const machine::HostPointer pointer = host.Pointer();
    std::vector<machine::Key> typed;
    while (const std::optional<machine::Key> key = host.Keys().Take()) typed.push_back(*key);
    if (keyboard) {
      EXPECT_TRUE(pointer.left);
      EXPECT_EQ(pointer.x, 161);  // a pixel right of the driver's middle
      EXPECT_TRUE(typed.empty());
    } else {
      EXPECT_FALSE(pointer.left);
      EXPECT_EQ(typed,
                (std::vector<machine::Key>{machine::ScanKey(77), machine::CharacterKey(' ')}));
    }
    // Its release lets go of the button once the program has read the press.
    Push(page::kPointerKey, 0, 0, 0, 0, "Space");
    EXPECT_EQ(PassesFor(host, 20), (std::vector<std::string>{"..."}));
  }
}

}  // namespace
