// The unsaved picture kept for the next start: where a change settles, what is worth keeping,
// the copy's file and folder, the whole run from one start to the next, and that keeping it
// never holds up the program.
#include "program/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "file_contents.h"
#include "machine/machine.h"
#include "program/program_driver.h"
#include "program/recovery_on.h"
#include "shell/page_roles.h"
#include "shell/picture_settled.h"
#include "shell/shell.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using program::RecoveryCopy;
using program_test::At;
using program_test::Button;
using program_test::RecoveryOn;
using program_test::Session;
using shell::Settled;
using shell::page_roles::kPicturePage;

using program_test::DrawBox;
using program_test::DrawBoxAndLeave;
using program_test::kFeedbackMs;
using program_test::MoveLine;
using shell::Control;

constexpr At kFilledBoxButton = controls::ControlPoint(Control::FilledRectangle);
constexpr At kBrushButton = controls::ControlPoint(Control::Brush);
constexpr At kFillButton = controls::ControlPoint(Control::Fill);
constexpr At kCutButton = controls::ControlPoint(Control::CutAndStamp);
constexpr At kSaveButton = controls::ControlPoint(Control::Save);
constexpr At kLoadButton = controls::ControlPoint(Control::Load);
constexpr At kNewButton = controls::ControlPoint(Control::New);
constexpr At kClearButton = controls::ControlPoint(Control::Clear);
constexpr At kQuitButton = controls::ControlPoint(Control::Quit);
constexpr At kNameField = controls::ControlPoint(Control::NameField);

// Long enough for a command's beeps to be over.
constexpr int kBeepsMs = 3000;

RecoveryCopy WhiteCopy() {
  RecoveryCopy copy;
  // All bits set in all four planes makes every pixel colour 15, the white of an empty picture.
  for (auto& plane : copy.planes) plane.fill(0xFF);
  return copy;
}

RecoveryCopy DrawnCopy(const std::string& name = "CAT") {
  RecoveryCopy copy = WhiteCopy();
  // Plane 2 carries the bit worth 4 of each colour, so clearing four bits of one byte turns four
  // pixels from 15 to 11. That is enough for the picture not to be blank.
  copy.planes[2][1234] = 0x0F;
  copy.name = name;
  copy.changed = true;
  return copy;
}

// Returns a copy, which outlives the next run's reset of the pages.
display::Page PicturePage() { return display::State().pages[kPicturePage]; }

// Every settle of a run, with the picture page and the moment it came at.
struct SettleRecord {
  Settled how;
  display::Page picture;
  int64_t atMs;
};
// The listener below captures nothing, so it reaches its records through this function. They also
// stay readable after the run is over.
std::vector<SettleRecord>& Records() {
  static std::vector<SettleRecord> records;
  return records;
}

// Listens for as long as it lives and starts from an empty list. It has to be made before Run, as
// the settles happen there and not while the script is put together.
class RecordSettles {
 public:
  RecordSettles() {
    Records().clear();
    shell::SetPictureSettledListener([](Settled how) {
      // Cut to whole milliseconds from the start of the run, the same scale as Session::Ms, so the
      // two can be compared.
      Records().push_back({how, PicturePage(), machine::Host().NowMicroseconds() / 1000});
    });
  }
  ~RecordSettles() { shell::SetPictureSettledListener(nullptr); }
};

// --- Where a change settles --------------------------------------------------------------

struct SettleCase {
  const char* what;
  // Only adds actions to the session's script; the program sees them once Run is called.
  void (*act)(Session&);
  Settled last;
  bool pictureWhite;  // the picture the last settle shows
};

const SettleCase kSettleCases[] = {
    {"a rubber band released", [](Session& s) { DrawBox(s); }, Settled::Changed, false},
    {"a stroke undone",
     [](Session& s) {
       DrawBox(s);
       s.Click(60, 60, Button::Both).Wait(3000);
     },
     Settled::Changed, true},
    {"a brush held and let go",
     [](Session& s) {
       s.Click(kBrushButton).Wait(kFeedbackMs);
       s.Drag({50, 50}, {120, 60}).Wait(300);
     },
     Settled::Changed, false},
    {"a fill",
     [](Session& s) {
       s.Click(kFillButton).Wait(kFeedbackMs);
       s.Click(100, 100).Wait(1000);
     },
     Settled::Changed, false},
    {"a box cut out",
     [](Session& s) {
       DrawBoxAndLeave(s);
       s.Click(kCutButton).Wait(kFeedbackMs);
       s.Drag({30, 30}, {100, 90}).Wait(300);
     },
     Settled::Changed, true},
    {"CLEAR",
     [](Session& s) {
       DrawBoxAndLeave(s);
       s.Click(kClearButton).Wait(kBeepsMs);
     },
     Settled::Changed, true},
    {"NEW",
     [](Session& s) {
       DrawBoxAndLeave(s);
       s.Click(kNewButton).Wait(kBeepsMs);
     },
     Settled::Changed, true},
    {"SAVE",
     [](Session& s) {
       DrawBoxAndLeave(s);
       s.Click(kSaveButton).Wait(500).Type("CAT<Enter>").Wait(2000);
     },
     Settled::Kept, false},
};

TEST(RecoverySettles, EveryFinishedChangeSettlesWithThePictureAsItIsLeft) {
  for (const SettleCase& c : kSettleCases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so the records of one case cannot answer for the next.
    const RecordSettles recording;
    Session s;
    s.Start();
    c.act(s);
    ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver) << s.Outcome().message;
    ASSERT_FALSE(Records().empty());
    // A case may settle several times, the box first and then the command; what counts is the kind
    // and the picture of the last one.
    const SettleRecord& last = Records().back();
    EXPECT_EQ(last.how, c.last);
    // Nothing changed after the last settle: a kill now would lose nothing.
    EXPECT_EQ(last.picture, PicturePage());
    // Compares two truths: no pixel differs from white exactly when the case says the picture ends
    // white.
    EXPECT_EQ(program_test::PixelsNotColour(kPicturePage, 15) == 0, c.pictureWhite);
  }
}

TEST(RecoverySettles, AStrokeSettlesOnlyWhenTheButtonComesUp) {
  const RecordSettles recording;
  Session s;
  s.Start().Click(kBrushButton).Wait(kFeedbackMs);
  const int pressedMs = s.Ms();
  s.MoveTo(50, 50).Press().Wait(20);
  for (int x = 52; x <= 120; x += 4) s.MoveTo(x, 50).Wait(20);
  const int releasedMs = s.Ms();
  s.Release().Wait(300);
  ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
  int afterRelease = 0;
  for (const SettleRecord& r : Records()) {
    // The brush commits every held pass, yet settles only once let go.
    EXPECT_FALSE(r.atMs > pressedMs && r.atMs < releasedMs) << r.atMs;
    afterRelease += r.atMs >= releasedMs;
  }
  EXPECT_EQ(afterRelease, 1);
}

TEST(RecoverySettles, LoadIsKeptWithTheLoadedPicture) {
  const RecordSettles recording;
  Session s;
  program_test::WriteOneColourPicture(s.Folder(), "DOG", 4);
  for (int k = 0; k < 4; ++k)
    fs::rename(s.Folder() / ("DOG" + std::to_string(k) + ".ART"),
               s.Folder() / ("DOG" + std::to_string(k) + ".GRA"));
  s.Start().Click(kLoadButton).Wait(500).Type("DOG<Enter>").Wait(3000);
  ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
  ASSERT_FALSE(Records().empty());
  EXPECT_EQ(Records().back().how, Settled::Kept);
  EXPECT_EQ(Session::Pixel(kPicturePage, 100, 100), 4);
  EXPECT_EQ(Records().back().picture, PicturePage());
}

// --- What is worth keeping, and the copy's file ------------------------------------------

TEST(RecoveryCopyTest, OnlyAChangedPictureWithSomethingOnItIsWorthKeeping) {
  // Changed alone is not enough: a white picture has nothing to lose.
  RecoveryCopy whiteChanged = WhiteCopy();
  whiteChanged.changed = true;
  RecoveryCopy drawnUnchanged = DrawnCopy();
  drawnUnchanged.changed = false;
  // Planes full of zeros are a black picture and not an empty one; only white counts as nothing
  // drawn.
  RecoveryCopy blackChanged = DrawnCopy();
  for (auto& plane : blackChanged.planes) plane.fill(0);
  const struct {
    const char* what;
    RecoveryCopy copy;
    bool worth;
  } cases[] = {
      {"white", WhiteCopy(), false},
      {"white, changed", whiteChanged, false},
      {"drawn, unchanged since its SAVE", drawnUnchanged, false},
      {"drawn, changed", DrawnCopy(), true},
      {"black, changed", blackChanged, true},
  };
  for (const auto& c : cases) EXPECT_EQ(program::WorthRecovering(c.copy), c.worth) << c.what;
}

TEST(RecoveryCopyTest, RoundTripsAndRefusesAnyDamage) {
  // The question mark and the at sign stand beside the letters to show that a name holding them
  // comes back unchanged.
  const RecoveryCopy copy = DrawnCopy("A?@Z");
  const std::string bytes = program::RecoveryFileBytes(copy);
  EXPECT_EQ(program::RecoveryCopyFromBytes(bytes), copy);
  // A picture that was never named is kept too, so an empty name must survive the round trip.
  RecoveryCopy unnamed = DrawnCopy("");
  EXPECT_EQ(program::RecoveryCopyFromBytes(program::RecoveryFileBytes(unnamed)), unnamed);

  // A name the name field could never hold would name files: refused, however well summed.
  const std::string slashed = program::RecoveryFileBytes(DrawnCopy("../X"));
  std::string flipped = bytes;
  // Length and opening bytes stay as they were, so only a check of the contents can notice this
  // one bit.
  flipped[20000] ^= 0x01;
  std::string wrongMagic = bytes;
  wrongMagic[0] = 'X';
  const struct {
    const char* what;
    // The length must match exactly: one byte fewer and one byte more are both refused.
    std::string bytes;
  } damaged[] = {
      {"empty", ""},
      {"cut short", bytes.substr(0, bytes.size() - 1)},
      {"one byte longer", bytes + '\0'},
      {"a bit flipped in a plane", flipped},
      {"another file", wrongMagic},
      {"a path for a name", slashed},
  };
  for (const auto& d : damaged)
    EXPECT_EQ(program::RecoveryCopyFromBytes(d.bytes), std::nullopt) << d.what;
}

// The copy carries the picture's history; a history that is damaged or not the picture's own
// is dropped, not the picture, and a copy of the previous version (none) is still read.
TEST(RecoveryCopyTest, CarriesTheHistory) {
  RecoveryCopy copy = DrawnCopy("CAT");
  RecoveryCopy earlier = copy;
  earlier.planes[0][10] = 0x00;
  copy.history.Add(earlier.planes);
  copy.history.Add(copy.planes);
  const std::string bytes = program::RecoveryFileBytes(copy);
  const std::optional<RecoveryCopy> back = program::RecoveryCopyFromBytes(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->history.Steps(), 2u);
  EXPECT_EQ(*back, copy);

  RecoveryCopy withoutHistory = copy;
  withoutHistory.history.Clear();
  std::string damaged = bytes;
  damaged[damaged.size() - 20] ^= 0x01;
  RecoveryCopy otherPicture = copy;
  otherPicture.history.Add(earlier.planes);
  // The previous version's file: version 1, the planes, their sum, nothing after.
  std::string previous = bytes.substr(0, 8 + 3 + 7 + 32000);
  previous[8] = 1;
  uint64_t sum = 0xcbf29ce484222325;
  for (const char c : previous) sum = (sum ^ static_cast<uint8_t>(c)) * 0x100000001b3;
  for (int i = 0; i < 8; ++i) previous += static_cast<char>(sum >> (8 * i));
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a damaged history", damaged},
      {"another picture's history", program::RecoveryFileBytes(otherPicture)},
      {"the previous version's copy", previous},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<RecoveryCopy> read = program::RecoveryCopyFromBytes(c.bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, withoutHistory);
  }
}

// --- The folder --------------------------------------------------------------------------

TEST(RecoveryFolderTest, MadePrivateAndTheCopyReplacedWhole) {
  const ScopedTempFolder temp("quortel-state");
  const fs::path folder = temp.Path() / "a" / "quortel-paint";
  program::RecoveryFolder store(folder);
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((temp.Path() / "a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  EXPECT_EQ(store.Read(), std::nullopt);
  store.Put(DrawnCopy("CAT"));
  store.Put(DrawnCopy("DOG"));
  EXPECT_EQ(store.Read(), DrawnCopy("DOG"));
  ASSERT_EQ(::stat((folder / program::RecoveryFolder::kFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Nothing but the copy itself: no temporaries left.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  // Nothing worth keeping removes it.
  store.Put(WhiteCopy());
  EXPECT_EQ(store.Read(), std::nullopt);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(RecoveryFolderTest, LeftoversOfAKilledWriteGoAtTheNextOpening) {
  const ScopedTempFolder temp("quortel-state");
  {
    program::RecoveryFolder store(temp.Path());
    store.Put(DrawnCopy());
  }
  std::ofstream(temp.Path() / ".unsaved-picture-123-4") << "half";
  std::ofstream(temp.Path() / "OTHER0.GRA") << "not ours";
  program::RecoveryFolder store(temp.Path());
  EXPECT_FALSE(fs::exists(temp.Path() / ".unsaved-picture-123-4"));
  EXPECT_TRUE(fs::exists(temp.Path() / "OTHER0.GRA"));
  EXPECT_EQ(store.Read(), DrawnCopy());
}

TEST(RecoveryFolderTest, NeverFollowsALinkNorBlocksOnAFifo) {
  const ScopedTempFolder temp("quortel-state");
  const fs::path real = temp.Path() / "real";
  fs::create_directory(real);
  fs::create_directory_symlink(real, temp.Path() / "linked");
  // The link leads to a proper folder and is refused all the same, because the last part of the
  // path must be a folder itself.
  EXPECT_THROW(program::RecoveryFolder{temp.Path() / "linked"}, std::system_error);

  const fs::path folder = temp.Path() / "state";
  program::RecoveryFolder store(folder);
  const fs::path file = folder / program::RecoveryFolder::kFileName;
  // A link planted at the copy is read as nothing and replaced, not written through.
  const fs::path target = temp.Path() / "target";
  std::ofstream(target) << "keep";
  fs::create_symlink(target, file);
  EXPECT_EQ(store.Read(), std::nullopt);
  store.Put(DrawnCopy());
  EXPECT_FALSE(fs::is_symlink(file));
  // Read through the target's own path: its text must be untouched although Put was called while
  // the link pointed at it.
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
  // A FIFO: read at once as nothing, and never replaced.
  fs::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, and there is none here. Read therefore
  // runs on a thread of its own, where the test can limit how long it waits for the answer.
  auto read = std::async(std::launch::async, [&] { return store.Read(); });
  ASSERT_EQ(read.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(read.get(), std::nullopt);
  // Unlike a link, a FIFO in the copy's place makes Put fail with an error and stays where it is.
  EXPECT_THROW(store.Put(DrawnCopy()), std::system_error);
  EXPECT_TRUE(fs::is_fifo(file));
}

// --- From one start to the next -----------------------------------------------------------

TEST(RecoveryRun, AClosedWindowBringsThePictureAndItsNameBack) {
  const RecoveryOn recovery;
  display::Page drawn;
  {
    Session s;
    s.Start();
    DrawBoxAndLeave(s);
    s.Click(kNameField).Wait(500).Type("CAT<Enter>").Wait(500);
    ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
    drawn = PicturePage();
  }
  ASSERT_TRUE(fs::exists(recovery.File()));
  {
    Session s;
    s.Start();
    ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
    EXPECT_EQ(PicturePage(), drawn);
    EXPECT_EQ(program_test::PixelsNotColour(shell::page_roles::kUndoPage, 15), 0);
    EXPECT_EQ(shell::State().pictureName, "CAT");
    // The name stands in the name field, as after a LOAD.
    EXPECT_NE(Session::Pixel(0, 60, 27), Session::Pixel(7, 60, 27));
  }
  // Still unsaved: kept after the second run too, and QUIT alone lets it go.
  ASSERT_TRUE(fs::exists(recovery.File()));
  {
    Session s;
    s.Start().Click(kQuitButton).Wait(3000);
    ASSERT_EQ(s.Run().end, replay::RunEnd::ProgramEnded);
    EXPECT_EQ(PicturePage(), drawn);
  }
  EXPECT_FALSE(fs::exists(recovery.File()));
  {
    Session s;
    s.Start();
    s.Run();
    EXPECT_EQ(program_test::PixelsNotColour(kPicturePage, 15), 0);
    EXPECT_TRUE(shell::State().pictureName.empty());
  }
}

// The unsaved picture's history comes back with it and goes on into its SAVE.
TEST(RecoveryRun, TheHistoryComesBackWithThePicture) {
  const RecoveryOn recovery;
  {
    Session s;
    s.Start();
    DrawBox(s);
    s.Drag({150, 100}, {200, 150}).Wait(300);
    s.RightClick(60, 60).Wait(500);
    ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
  }
  Session s;
  s.Start();
  s.Click(kFilledBoxButton).Wait(800).Drag({250, 20}, {300, 60}).Wait(300);
  s.RightClick(60, 60).Wait(500);
  s.Click(kSaveButton).Wait(500).Type("CAT<Enter>").Wait(2000);
  ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver) << s.Outcome().message;
  const std::string bytes = FileContents(s.File("CAT.HST"));
  const std::optional<pictures::History> history = pictures::History::FromFileBytes(
      {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(history);
  // Each step one box more: the two of the first run, then the third.
  std::vector<int> drawn;
  history->ForEachStep([&](const pictures::Planes& planes) {
    int count = 0;
    for (const display::Plane& plane : planes)
      for (const uint8_t b : plane) count += b != 0xFF;
    drawn.push_back(count);
  });
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_LT(drawn[0], drawn[1]);
  EXPECT_LT(drawn[1], drawn[2]);
}

TEST(RecoveryRun, NothingIsKeptOfAPictureSavedOrLoadedAsItIs) {
  const struct {
    const char* what;
    void (*act)(Session&);
  } cases[] = {
      {"saved",
       [](Session& s) {
         DrawBoxAndLeave(s);
         s.Click(kSaveButton).Wait(500).Type("CAT<Enter>").Wait(2000);
       }},
      {"drawn and undone",
       [](Session& s) {
         DrawBox(s);
         s.Click(60, 60, Button::Both).Wait(3000);
         s.RightClick(60, 60).Wait(500);
       }},
      {"cleared",
       [](Session& s) {
         DrawBoxAndLeave(s);
         s.Click(kClearButton).Wait(kBeepsMs);
       }},
      {"untouched", [](Session&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RecoveryOn recovery;
    Session s;
    s.Start();
    c.act(s);
    ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver) << s.Outcome().message;
    EXPECT_FALSE(fs::exists(recovery.File()));
    EXPECT_TRUE(fs::is_empty(recovery.Folder()));
  }
}

TEST(RecoveryRun, ASavedPictureDrawnOnAgainIsKept) {
  const RecoveryOn recovery;
  Session s;
  s.Start();
  DrawBoxAndLeave(s);
  s.Click(kSaveButton).Wait(500).Type("CAT<Enter>").Wait(2000);
  s.Click(kFilledBoxButton).Wait(kFeedbackMs);
  s.Drag({150, 150}, {200, 190}).Wait(300);
  ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
  program::RecoveryFolder folder(recovery.Folder());
  const std::optional<RecoveryCopy> copy = folder.Read();
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->changed);
  EXPECT_EQ(copy->name, "CAT");
}

// --- Two windows of one user at once --------------------------------------------------------

// The first window: quortel-replay in a folder of its own keeping its picture in `state`. It
// draws the box DrawBoxAndLeave draws, shows it ("drawn.png"), then stays open for a virtual
// day, until the test ends it as a logout would.
class FirstWindow {
 public:
  explicit FirstWindow(const fs::path& state) : state_(state) {
    program_test::WriteOneColourPicture(folder_.Path(), "MORVIX", program_test::kSplashColour);
    program_test::WriteOneColourPicture(folder_.Path(), "QUORTEL", program_test::kTitleColour);
    std::string script = "wait 8500\nkey <Enter>\nwait 2500\n" + MoveLine(kFilledBoxButton) +
                         "press left\nwait 100\nrelease left\nwait 800\nmove 40 40\npress left\n";
    for (int i = 1; i <= 10; ++i) script += "wait 20\n" + MoveLine({40 + 5 * i, 40 + 4 * i});
    script +=
        "wait 20\nrelease left\nwait 300\nmove 60 60\npress right\nwait 100\n"
        "release right\nwait 500\nshot drawn.png\nwait 86400000\n";
    std::ofstream(folder_.Path() / "script.txt") << script;
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(folder_.Path().c_str()) == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::execl(QUORTEL_REPLAY_BINARY, "quortel-replay", "--state-dir", state.c_str(), "script.txt",
                static_cast<char*>(nullptr));
      }
      ::_exit(127);
    }
  }
  ~FirstWindow() { End(); }

  // The box on show and its copy written.
  bool Drawn() const {
    for (int tries = 0; tries < 1200; ++tries) {
      if (fs::exists(folder_.Path() / "drawn.png") &&
          fs::exists(state_ / program::RecoveryFolder::kFileName))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Killed: nothing more is written.
  void End() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  fs::path state_;
  ScopedTempFolder folder_{"quortel-first-window"};
  pid_t pid_ = -1;
};

// Recovery on in `state` for as long as it lives, as a second program's start has it.
struct SecondWindow {
  explicit SecondWindow(const fs::path& state) { program::EnableRecovery(state); }
  ~SecondWindow() { program::DisableRecovery(); }
};

TEST(RecoveryRun, ASecondWindowLeavesTheFirstWindowsPictureAlone) {
  display::Page drawn;
  {
    Session s;
    s.Start();
    DrawBoxAndLeave(s);
    ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
    drawn = PicturePage();
  }
  const struct {
    const char* what;
    void (*act)(Session&);
    replay::RunEnd end;
    int seen;       // at (60, 60) of the second window's picture: its own, never the first's
    bool keepsOwn;  // the second window keeps a copy of its own too
  } cases[] = {
      {"QUIT", [](Session& s) { s.Click(kQuitButton).Wait(3000); }, replay::RunEnd::ProgramEnded,
       15, false},
      // As a picture opened from the file manager is: LOAD of its name.
      {"another picture opened",
       [](Session& s) { s.Click(kLoadButton).Wait(500).Type("DOG<Enter>").Wait(3000); },
       replay::RunEnd::ScriptOver, 4, false},
      {"a picture of its own drawn, the window closed",
       [](Session& s) {
         s.Click(kFilledBoxButton).Wait(kFeedbackMs);
         s.Drag({150, 150}, {200, 190}).Wait(300);
       },
       replay::RunEnd::ScriptOver, 15, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedTempFolder state("quortel-state");
    FirstWindow first(state.Path());
    ASSERT_TRUE(first.Drawn());
    {
      const SecondWindow second(state.Path());
      Session s;
      program_test::WriteOneColourPicture(s.Folder(), "DOG", 4);
      for (int k = 0; k < 4; ++k)
        fs::rename(s.Folder() / ("DOG" + std::to_string(k) + ".ART"),
                   s.Folder() / ("DOG" + std::to_string(k) + ".GRA"));
      s.Start();
      c.act(s);
      ASSERT_EQ(s.Run().end, c.end) << s.Outcome().message;
      EXPECT_EQ(Session::Pixel(kPicturePage, 60, 60), c.seen);
    }
    // The first window's copy is still there while it runs, and after it is killed.
    const std::optional<RecoveryCopy> kept = program::RecoveryFolder(state.Path()).Read();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(program::WorthRecovering(*kept));
    first.End();
    // Each start puts back the newest copy no window holds: the second window's own where it
    // kept one, then the first window's. Each QUIT lets its own go.
    for (int start = 0; start < (c.keepsOwn ? 2 : 1); ++start) {
      const SecondWindow next(state.Path());
      Session s;
      s.Start().Click(kQuitButton).Wait(3000);
      ASSERT_EQ(s.Run().end, replay::RunEnd::ProgramEnded);
      const bool firstsBack = !c.keepsOwn || start == 1;
      EXPECT_EQ(PicturePage() == drawn, firstsBack) << start;
      EXPECT_EQ(Session::Pixel(kPicturePage, 170, 170) == 15, firstsBack) << start;
    }
    EXPECT_TRUE(fs::is_empty(state.Path()));
  }
}

TEST(RecoveryRun, TheReplayKeepsNothingUnlessAskedTo) {
  // There is no RecoveryOn in this test. Both variables that could lead to a state folder point
  // into an empty temporary one, so anything kept by default would show up there.
  const ScopedTempFolder home("quortel-home");
  // Copied into a string because setenv may invalidate what getenv returned; a missing HOME
  // becomes an empty string, as a string cannot be made from null.
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", home.Path().c_str(), 1);
  ::setenv("XDG_STATE_HOME", (home.Path() / "state").c_str(), 1);
  {
    Session s;
    s.Start();
    DrawBox(s);
    EXPECT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
  }
  ::setenv("HOME", oldHome.c_str(), 1);
  ::unsetenv("XDG_STATE_HOME");
  // Even an empty state folder would fail this.
  EXPECT_TRUE(fs::is_empty(home.Path()));
}

// --- Never in the program's way ----------------------------------------------------------

TEST(RecoveryWriterTest, ASettleNeverWaitsForTheDisk) {
  const RecoveryOn recovery;
  // Every write held up as a slow disk would hold it, much longer than a whole stroke takes
  // on the replay's clock.
  std::atomic<int> writes = 0;
  program::SetRecoveryWriteHook([&writes] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ++writes;
  });
  Session s;
  s.Start().Click(kBrushButton).Wait(kFeedbackMs);
  for (int y = 20; y < 180; y += 8) s.Drag({20, y}, {300, y}, 5).Wait(50);
  ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
  const program::SettleCosts costs = program::SettleCostsSoFar();
  std::printf("%d settles on the program thread: longest %lld ns, mean %lld ns; %d writes\n",
              costs.count, static_cast<long long>(costs.longestNs),
              static_cast<long long>(costs.totalNs / std::max(costs.count, 1)), writes.load());
  ASSERT_GE(costs.count, 20);
  // Far inside a pass (2.5 ms), with the writer stuck in every write.
  EXPECT_LT(costs.longestNs, 500'000);
  // A newer copy replaced the waiting one: fewer writes than settles.
  EXPECT_LT(writes.load(), costs.count);
  // What the last write left is the picture as the run left it.
  program::RecoveryFolder folder(recovery.Folder());
  const std::optional<RecoveryCopy> copy = folder.Read();
  ASSERT_TRUE(copy);
  for (int k = 0; k < display::kPlaneCount; ++k)
    EXPECT_TRUE(
        std::equal(copy->planes[k].begin(), copy->planes[k].end(), PicturePage().plane[k].begin()))
        << k;
}

}  // namespace
