// The intro on the headless machine, with the pictures the build draws: the splash while the
// jingle plays, the title until a key or a button, the click, and a missing or damaged file.
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/failure.h"
#include "display/display.h"
#include "input/input.h"
#include "intro_fixture.h"
#include "machine/headless/headless_machine.h"
#include "machine/pc/named_keys.h"
#include "pictures/picture_dir_fixture.h"
#include "scripted_host.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "sound/sound_fixture.h"

namespace {

namespace fs = std::filesystem;
using machine::CharacterKey;
using machine::HostPointer;
using machine::Key;

// The four planes of a picture, each 8000 bytes: plane 0 first.
using Planes = std::array<Bytes, display::kPlaneCount>;

// A scripted machine that also notes each moment the shown page is about to be wholly
// replaced.
class IntroHost : public ScriptedHost {
 public:
  struct Replacement {
    int64_t step = 0;
    int64_t microseconds = 0;
    display::Page page0;  // as it stood just before
  };
  std::vector<Replacement> replacements;

  void BeforeShownPageReplaced() override {
    replacements.push_back({Steps(), NowMicroseconds(), display::State().pages[0]});
    HeadlessMachine::BeforeShownPageReplaced();
  }
};

bool Shows(const display::Page& page, const Planes& planes) {
  for (int k = 0; k < display::kPlaneCount; ++k)
    if (!std::equal(planes[k].begin(), planes[k].end(), page.plane[k].begin())) return false;
  return true;
}

bool Shows(const machine::RecordedFrame& frame, const Planes& planes) {
  for (int k = 0; k < display::kPlaneCount; ++k)
    if (!std::equal(planes[k].begin(), planes[k].end(),
                    frame.planes.begin() + k * display::kPlaneBytes))
      return false;
  return true;
}

// The jingle after the opening rest, entry by entry, then the click.
const std::vector<Played> kOpeningRest = {{0, 1200}};
const std::vector<Played> kJingle = {
    {262, 150}, {494, 112},    {0, 37, true}, {0, 120},      {392, 112}, {0, 37, true},
    {440, 112}, {0, 37, true}, {196, 55},     {0, 18, true}, {196, 55},  {0, 18, true},
    {262, 112}, {0, 37, true}, {0, 1200},     {0, 1200},     {0, 1200}};
const std::vector<Played> kClick = {{0, 120}, {400, 33}, {0, 120}, {300, 33}};

class IntroTest : public PictureDirTest {
 protected:
  void SetUp() override {
    PictureDirTest::SetUp();
    host = &FreshRun<IntroHost>();
    // As start-up calls it: page 0 active, shown and cleared.
    display::ChooseScreenPages();
    display::ChooseScreenPages(0, 0);
    display::ClearPage();
    host->replacements.clear();

    CopyIntroPictures(fs::current_path());
    splash = PlanesOf("MORVIX");
    title = PlanesOf("QUORTEL");
  }
  void TearDown() override {
    sound::Reset();
    PictureDirTest::TearDown();
  }

  static Planes PlanesOf(const std::string& base) {
    Planes planes;
    for (int k = 0; k < display::kPlaneCount; ++k) {
      const Bytes file = ReadFile(base + std::to_string(k) + ".ART");
      EXPECT_EQ(file.size(), 8007u) << base << k;
      if (file.size() == 8007u)
        planes[k].assign(file.begin() + 7, file.end());
      else
        planes[k].assign(display::kPlaneBytes, 0);
    }
    return planes;
  }

  // Everything queued, as it plays out after the call.
  std::vector<Played> Sounds() {
    for (int64_t polls = 0; sound::WaitingEntries() != 0 || sound::StepsLeft() != 0; ++polls) {
      if (polls == 10'000'000) {
        ADD_FAILURE() << "the queue never drained";
        break;
      }
      host->WaitPoll();
    }
    std::vector<Played> played;
    for (const auto& e : host->SoundLog()) played.push_back({e.frequency, e.steps, e.gap});
    return played;
  }

  // Runs the intro; a wait that outlasts a minute of passes is a fault, not a hang.
  void RunIntro() {
    auto hook = host->onPass;
    host->onPass = [hook](int64_t pass) {
      if (hook) hook(pass);
      if (pass > 24'000) throw std::runtime_error("the wait never ended");
    };
    shell::ShowIntro();
  }

  IntroHost* host = nullptr;
  Planes splash, title;
};

std::vector<Played> Concat(std::initializer_list<std::vector<Played>> parts) {
  std::vector<Played> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(IntroTest, SplashStaysUpUntilTheJinglesCallReturnsThenTheTitle) {
  bool titleAtFirstPass = false;
  host->onPass = [&](int64_t pass) {
    if (pass != 1) return;
    titleAtFirstPass = Shows(display::State().pages[0], title);
    host->PushKey(CharacterKey(' '));
  };
  RunIntro();

  ASSERT_EQ(Sounds(), Concat({kOpeningRest, kJingle, kClick}));
  const auto& log = host->SoundLog();
  // The jingle plays behind the opening rest; its call returns as the third whole-note rest
  // is about to begin, 5.86 s after the jingle's first note.
  const int64_t jingleStart = log[1].step;
  const int64_t thirdRest = log[17].step;
  EXPECT_EQ(jingleStart, log[0].step + 1200);
  EXPECT_NEAR((thirdRest - jingleStart) * 2048.0 / 1193180.0, 5.86, 0.005);

  // The one whole-page replacement is the clear after the jingle, the splash still up: the
  // second rest is in its last step, and only the third waits.
  ASSERT_EQ(host->replacements.size(), 1u);
  const IntroHost::Replacement& clear = host->replacements[0];
  EXPECT_TRUE(Shows(clear.page0, splash));
  EXPECT_EQ(clear.step, thirdRest - 1);
  EXPECT_TRUE(titleAtFirstPass) << "the title is not up when the wait begins";
  // The click waits behind the last rest, which plays on under the title.
  EXPECT_EQ(log[18].step, thirdRest + 1200);
  EXPECT_TRUE(Shows(display::State().pages[0], title));
}

// What the window shows: the splash in the frames of the jingle, then the title.
// Disabled: a sound wait presents nothing after a whole-page replacement until the next pass
// slot, and the intro has no pass slot between the clear before it and its wait, so no frame
// shows the splash until the clear that ends it.
TEST_F(IntroTest, FramesShowTheSplashWhileTheJinglePlays) {
  host->RecordFrames(true);
  host->onPass = [&](int64_t pass) {
    if (pass == 1) host->PushKey(CharacterKey(' '));
  };
  RunIntro();
  ASSERT_EQ(host->replacements.size(), 1u);
  const int64_t clearedAt = host->replacements[0].microseconds;

  const auto& frames = host->Frames();
  size_t i = 0;
  while (i < frames.size() && Shows(frames[i], splash)) ++i;
  ASSERT_GT(i, 0u) << "no frame showed the splash";
  // From the first sound wait, at the first step, on.
  EXPECT_LT(frames[0].microseconds, 20'000);
  EXPECT_LE(frames[i - 1].microseconds, clearedAt);
  EXPECT_GT(frames[i - 1].microseconds, clearedAt - 1'000'000 / 60);
  ASSERT_LT(i, frames.size()) << "no frame showed the title";
  for (; i < frames.size(); ++i) ASSERT_TRUE(Shows(frames[i], title)) << "frame " << i;
}

TEST_F(IntroTest, WaitEndsOnAKeyOrAButtonAndTakesTheKey) {
  const HostPointer none{}, leftButton{0, 0, true, false, false},
      rightButton{100, 50, false, true, false}, bothButtons{319, 199, true, true, false},
      middleButton{5, 5, false, false, true};
  // Each pass slot is a pointer read or a key poll, in turn: pass 1 reads, pass 2 polls.
  struct Case {
    const char* what;
    std::vector<Key> typedBefore;
    HostPointer heldBefore;
    int64_t later = 0;  // the pass slot at which the next two take effect (0: never)
    std::vector<Key> typedLater;
    HostPointer heldLater;
    int64_t passes;              // pass slots until the wait ends
    std::vector<Key> left = {};  // still in the buffer afterwards
  } cases[] = {
      {"a key typed during the jingle", {CharacterKey('a')}, none, 0, {}, none, 2},
      {"only the first of two keys is taken",
       {CharacterKey('a'), CharacterKey('b')},
       none,
       0,
       {},
       none,
       2,
       {CharacterKey('b')}},
      {"a cursor key, code 0 and its scan code", {machine::NamedKey("Up")}, none, 0, {}, none, 2},
      {"Esc", {CharacterKey(27)}, none, 0, {}, none, 2},
      {"the left button held", {}, leftButton, 0, {}, none, 2},
      {"the right button held", {}, rightButton, 0, {}, none, 2},
      {"both buttons", {}, bothButtons, 0, {}, none, 2},
      {"a button with a key waiting: the key is taken too",
       {CharacterKey('x')},
       leftButton,
       0,
       {},
       none,
       2},
      {"a key typed later, seen by the next key poll", {}, none, 39, {CharacterKey('q')}, none, 40},
      {"a press later, seen by the next read", {}, none, 40, {}, leftButton, 42},
      {"the middle button, which reads as both", {}, middleButton, 0, {}, none, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    for (const Key& key : c.typedBefore) ASSERT_TRUE(host->PushKey(key));
    host->SetPointer(c.heldBefore);
    bool arrowSeen = false;
    host->onPass = [&](int64_t pass) {
      arrowSeen = arrowSeen || host->ArrowVisible();
      if (pass != c.later) return;
      for (const Key& key : c.typedLater) host->PushKey(key);
      host->SetPointer(c.heldLater);
    };
    RunIntro();
    EXPECT_EQ(host->PassSlots(), c.passes);
    std::vector<Key> left;
    while (auto key = host->Keys().Take()) left.push_back(*key);
    EXPECT_EQ(left, c.left);
    EXPECT_FALSE(arrowSeen) << "the pointer showed during the wait";
    EXPECT_EQ(host->Driver().Visibility(), -1);
    EXPECT_EQ(Sounds(), Concat({kOpeningRest, kJingle, kClick}));
  }
}

TEST_F(IntroTest, WithoutAPointingDeviceOnlyAKeyEndsTheWait) {
  host->SetPointingDevice(false);
  host->SetPointer({160, 100, true, true, false});
  host->onPass = [&](int64_t pass) {
    if (pass == 600) host->PushKey(CharacterKey('z'));
  };
  RunIntro();
  EXPECT_EQ(host->PassSlots(), 600);
  EXPECT_TRUE(host->Keys().Empty());
  EXPECT_EQ(Sounds(), Concat({kOpeningRest, kJingle, kClick}));
}

TEST_F(IntroTest, AMissingOrDamagedFileStopsTheIntroNamingIt) {
  struct Case {
    const char* what;
    std::string file;
    std::optional<Bytes> content;  // none: the file is removed
    int code;
    int planesOfSplash;  // planes of the splash on page 0 when it stopped
    int planesOfTitle;
    bool jinglePlayed;
  } cases[] = {
      {"the splash's first plane", "MORVIX0.ART", std::nullopt, core::kFileNotFound, 0, 0, false},
      {"the splash's third plane", "MORVIX2.ART", std::nullopt, core::kFileNotFound, 2, 0, false},
      {"the title's first plane", "QUORTEL0.ART", std::nullopt, core::kFileNotFound, 0, 0, true},
      {"the title's last plane", "QUORTEL3.ART", std::nullopt, core::kFileNotFound, 0, 3, true},
      {"a bad first byte", "MORVIX1.ART", PlaneFile(8000, Bytes(8000, 0xFF), 0x00),
       core::kBadFileMode, 1, 0, false},
      {"a file cut short", "QUORTEL2.ART", PlaneFile(8000, Bytes(100, 0xFF)), core::kBadFileMode, 0,
       2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (c.content)
      WriteFile(c.file, *c.content);
    else
      fs::remove(c.file);
    try {
      RunIntro();
      ADD_FAILURE() << "the intro went on";
    } catch (const core::Failure& failure) {
      EXPECT_EQ(failure.code(), c.code);
      EXPECT_EQ(failure.detail(), c.file);
    }
    const Planes& shown = c.planesOfTitle > 0 ? title : splash;
    const int loaded = std::max(c.planesOfSplash, c.planesOfTitle);
    for (int k = 0; k < display::kPlaneCount; ++k) {
      const auto& plane = display::State().pages[0].plane[k];
      if (k < loaded)
        EXPECT_TRUE(std::equal(shown[k].begin(), shown[k].end(), plane.begin())) << "plane " << k;
      else
        EXPECT_TRUE(std::all_of(plane.begin(), plane.begin() + display::kPlaneBytes,
                                [](uint8_t b) { return b == 0; }))
            << "plane " << k;
    }
    EXPECT_EQ(Sounds(), c.jinglePlayed ? Concat({kOpeningRest, kJingle}) : kOpeningRest);
    EXPECT_EQ(host->PassSlots(), 0) << "the wait began";
  }
}

// The pictures as the build draws them: every colour, and the hint in text cells.
TEST_F(IntroTest, PicturesUseEveryColourAndTheTitleTellsWhatToDo) {
  for (const Planes* planes : {&splash, &title}) {
    std::array<bool, 16> used{};
    for (int y = 0; y < display::kHeight; ++y)
      for (int x = 0; x < display::kWidth; ++x) {
        int colour = 0;
        for (int k = 0; k < display::kPlaneCount; ++k)
          if ((*planes)[k][y * display::kRowBytes + x / 8] & (0x80 >> (x % 8))) colour |= 1 << k;
        used[colour] = true;
      }
    for (int colour = 0; colour < 16; ++colour)
      EXPECT_TRUE(used[colour]) << (planes == &splash ? "MORVIX" : "QUORTEL") << " lacks "
                                << colour;
  }
  shell::LoadArtPicture("QUORTEL");
  const std::string hint = "PRESS A KEY OR CLICK";
  bool found = false;
  for (int r = 1; r <= 25 && !found; ++r)
    for (int c = 1; c + static_cast<int>(hint.size()) - 1 <= 40 && !found; ++c) {
      bool match = true;
      for (size_t i = 0; i < hint.size() && match; ++i) {
        const auto& glyph = display::CellFont()[static_cast<unsigned char>(hint[i])];
        const int x0 = 8 * (c - 1 + static_cast<int>(i)), y0 = 8 * (r - 1);
        int ink = -1;
        for (int y = 0; y < 8 && match; ++y)
          for (int x = 0; x < 8 && match; ++x) {
            const int v = display::GetPixel(x0 + x, y0 + y);
            if (!(glyph[y] & (0x80 >> x)))
              match = v == 0;
            else if (ink < 0)
              match = (ink = v) != 0;
            else
              match = v == ink;
          }
      }
      found = match;
    }
  EXPECT_TRUE(found) << "the title shows no \"" << hint << "\" in text cells";
}

// The program itself: the message names the file and the exit status is 1.
#ifdef QUORTEL_PAINT_BINARY
TEST_F(IntroTest, TheProgramReportsAMissingIntroFileAndExitsWithOne) {
  fs::remove("MORVIX2.ART");
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 " +
                              std::string(QUORTEL_PAINT_BINARY) + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const Bytes err = ReadFile("err.txt");
  EXPECT_EQ(std::string(err.begin(), err.end()), "quortel-paint: MORVIX2.ART: File not found\n");
  EXPECT_TRUE(ReadFile("out.txt").empty());
}
#endif

}  // namespace
