// SAVE, LOAD, NEW, CLEAR and QUIT: the pages and files they leave, the name, and the sounds
// that tell success and failure.
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "pictures/history.h"
#include "pictures/pictures.h"
#include "running_shell_fixture.h"

namespace {

// The four plane files and the picture's history beside them.
const std::set<std::string> kCatFiles{"CAT0.GRA", "CAT1.GRA", "CAT2.GRA", "CAT3.GRA", "CAT.HST"};
std::string CatFile(int k) { return "CAT" + std::to_string(k) + ".GRA"; }

// The ten pitches of RandomBeeps from a generator state, worked out in whole numbers.
std::vector<Played> BeepsFrom(uint32_t& state, int range) {
  // The state is taken by reference and stepped before use, so the caller's variable ends on the
  // tenth value and a second call goes on from there.
  std::vector<Played> beeps;
  for (int i = 0; i < 10; ++i) {
    // Both factors are below 2^24, so the product fits in 64 bits; in 32 bits it would be cut
    // before the sum is reduced. From 327680 the first step gives 11837123.
    state = static_cast<uint32_t>((uint64_t{state} * 16598013 + 12820163) % (1u << 24));
    // The state over 2^24 is a fraction below 1, scaled to 0..range-1 and rounded down before 50
    // is added. 11837123 gives 705 + 50 = 755 Hz for a range of 1000, and 246 + 50 = 296 Hz for
    // 350.
    const int frequency = static_cast<int>(uint64_t{state} * range >> 24) + 50;
    beeps.push_back({frequency, 22});  // 0.7 ticks: 15 units of 1/400 s
  }
  return beeps;
}

// The state before the first draw: no beep is made from this value itself, only from its
// successors.
constexpr uint32_t kFirstRandomState = 327680;
const std::vector<Played> kShortRest = {{0, 240}};  // "P5"

}  // namespace

class PictureCommandTest : public RunningShellTest {
 protected:
  void SetUp() override {
    RunningShellTest::SetUp();
    // Taken before a test names a picture, so the test of NEW still has a main screen with a blank
    // name row to compare with.
    emptyNameScreen = mainScreen;
  }

  // A picture of random pixels on a page, every plane.
  static void RandomPicture(display::PageIndex page, unsigned seed) {
    for (int k = 0; k < 4; ++k) {
      // Four seeds to a picture keep its planes different from each other and from those of other
      // pictures: seed 1 uses 4 to 7, seed 2 uses 8 to 11.
      const Bytes bytes = RandomBytes(8000, seed * 4 + k);
      display::WritePagePlane(page, k, std::span<const uint8_t, 8000>(bytes.data(), 8000));
    }
  }

  display::Page emptyNameScreen{};
};

TEST_F(PictureCommandTest, SaveWritesFourPlaneFilesOfThePicture) {
  NameThePicture("CAT");
  RandomPicture(5, 1);
  // Copied before the command runs, so that both page 5 and page 6 can be held against the picture
  // as it was.
  const display::Page picture = PageData(5);
  shell::SaveCommand();
  EXPECT_EQ(Entries(), kCatFiles);
  for (int k = 0; k < 4; ++k) {
    const Bytes file = ReadFile(CatFile(k));
    // A 7-byte header and 8000 bytes of data, one bit for each of the 320 x 200 pixels.
    EXPECT_EQ(file.size(), 8007u);
    EXPECT_EQ(file, PlaneFile(8000, PlaneOf(5, k))) << "plane " << k;
  }
  pictures::Planes planes;
  for (int k = 0; k < 4; ++k) planes[k] = display::ReadPagePlane(5, k);
  const std::optional<pictures::History> history = pictures::ReadHistory("CAT", planes);
  ASSERT_TRUE(history) << "no history of the picture saved";
  EXPECT_EQ(history->Newest(), planes);
  EXPECT_TRUE(PageData(5) == picture);
  EXPECT_TRUE(PageData(6) == picture);  // an undo right after changes nothing
  ExpectBackOnTheMainScreen(mainScreen);
  // The command returns while its last sounds are still waiting, and the log holds only those that
  // have begun, so they must run out before the log is compared.
  RunOutSound();
  EXPECT_EQ(Sounds(), kPressSounds);
}

TEST_F(PictureCommandTest, SaveAsksForANameFirstAndWritesNothingBeforeEnter) {
  std::set<std::string> filesAtEnter;
  display::Page screenAtEnter{};
  TypeOnePerPass(Keys("cat\r"));
  auto typing = scripted->onPass;
  // The wrapper looks first and types afterwards, so what it records in pass 4 is the state before
  // the fourth key, Enter, goes in.
  scripted->onPass = [&](int64_t pass) {
    if (pass == 4) {
      filesAtEnter = Entries();
      screenAtEnter = PageData(0);
    }
    typing(pass);
  };
  shell::SaveCommand();
  EXPECT_TRUE(filesAtEnter.empty());
  // ExpectTextOn reads a page, not a copy, so the recorded screen is laid on page 3, which this
  // test does not otherwise use.
  display::State().pages[3] = screenAtEnter;
  ExpectTextOn(3, 2, 2, " ENTER FILE NAME: ", 9);
  EXPECT_EQ(shell::State().pictureName, "CAT");
  EXPECT_EQ(Entries(), kCatFiles);
  // The name was typed during the save, so mainScreen has to be brought up to it before the
  // comparison.
  NameThePicture("CAT");
  ExpectBackOnTheMainScreen(mainScreen);
}

TEST_F(PictureCommandTest, SaveReplacesAnOldPicture) {
  NameThePicture("CAT");
  RandomPicture(5, 1);
  shell::SaveCommand();
  RandomPicture(5, 2);
  shell::SaveCommand();
  EXPECT_EQ(Entries(), kCatFiles);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(ReadFile(CatFile(k)), PlaneFile(8000, PlaneOf(5, k)));
}

namespace {

// What a SAVE in a child process left behind, as far as the files cannot tell.
struct ChildSave {
  // While this is false no save was tried, and the other fields hold only their defaults.
  bool prepared = false;
  bool mainScreen = false;   // page 0 the main screen, page 0 active and shown
  bool pictureKept = false;  // page 5 as it was
  bool undoIsPicture = false;
  // A starting value that cannot pass for the expected 0 if the child never fills it in.
  int visibility = 99;
  int soundCount = 0;
  // A fixed array, because the struct crosses the pipe as raw bytes and a vector's pointer would
  // mean nothing in the parent. Sounds after the sixteenth are dropped.
  Played sounds[16] = {};
};

// Root passes every permission check, so a root run becomes user nobody for the save.
bool DropRoot() {
  if (::geteuid() != 0) return true;
  // The user must change last: once it is no longer root, the process may not change its groups.
  return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

}  // namespace

class FailedSaveCommandTest : public PictureCommandTest {
 protected:
  // Leaves a finished save of picture 1 on disk and a different picture 2 on page 5, so even one
  // plane file replaced by the failing save would show.
  void SetUp() override {
    PictureCommandTest::SetUp();
    NameThePicture("CAT");
    RandomPicture(5, 1);
    shell::SaveCommand();
    for (int k = 0; k < 4; ++k) old_[k] = ReadFile(CatFile(k));
    oldHistory_ = ReadFile("CAT.HST");
    // The first save's sounds must run out before the log is cleared; otherwise the rest of them
    // would be counted with the failing save's.
    RunOutSound();
    host->ClearSoundLog();
    RandomPicture(5, 2);
  }

  // SAVE in a child process after `prepare`, which may change the process for good (its user,
  // its limits).
  ChildSave SaveInChild(bool (*prepare)()) {
    // The child works on its own copy of the pages, and a lowered limit or a dropped user ends
    // with it. It only collects results, since a failed expectation inside it would not reach the
    // parent's test run; the parent does the judging.
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      ChildSave out;
      out.prepared = prepare();
      if (out.prepared) {
        const display::Page picture = PageData(5);
        shell::SaveCommand();
        while (sound::WaitingEntries() != 0 || sound::StepsLeft() != 0) host->WaitPoll();
        out.mainScreen = PageData(0) == mainScreen && display::State().activePage == 0 &&
                         display::State().visualPage == 0;
        out.pictureKept = PageData(5) == picture;
        out.undoIsPicture = PageData(6) == picture;
        out.visibility = Visibility();
        for (const Played& p : Sounds())
          if (out.soundCount < 16) out.sounds[out.soundCount++] = p;
      }
      // The child then leaves through _exit, so the test runner and the fixture's clean-up do not
      // run a second time. Its status is 0 only if the whole struct was written.
      const ssize_t written = ::write(fds[1], &out, sizeof out);
      ::_exit(written == sizeof out ? 0 : 1);
    }
    ::close(fds[1]);
    ChildSave result;
    // The parent has closed its own write end by now, so a child that dies before writing gives a
    // short read here and not an endless wait.
    EXPECT_EQ(::read(fds[0], &result, sizeof result), static_cast<ssize_t>(sizeof result));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return result;
  }

  // Checks both sides of a failed save: the screen, pages and sounds the child reported, and the
  // files on disk, which must still be the first save's byte for byte.
  void ExpectTheOldPictureAndTwoErrorTones(const ChildSave& save) {
    EXPECT_TRUE(save.mainScreen);
    EXPECT_TRUE(save.pictureKept);
    EXPECT_TRUE(save.undoIsPicture);
    EXPECT_EQ(save.visibility, 0);
    EXPECT_EQ(std::vector<Played>(save.sounds, save.sounds + save.soundCount),
              Concat({kPressSounds, kErrorTones}));
    ::chmod(".", 0700);
    EXPECT_EQ(Entries(), kCatFiles);  // no temporaries left behind
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ReadFile(CatFile(k)), old_[k]) << "plane " << k;
    EXPECT_EQ(ReadFile("CAT.HST"), oldHistory_);
  }

 private:
  Bytes old_[4];
  Bytes oldHistory_;
};

TEST_F(FailedSaveCommandTest, OntoAFullDisk) {
  // Files may grow to 4000 bytes: the first plane's write stops half way.
  const ChildSave save = SaveInChild([] {
    // Without this the signal sent on passing the limit would kill the child; ignored, it leaves
    // the write to fail with an error that the save can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4000, 4000};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  });
  ASSERT_TRUE(save.prepared);
  ExpectTheOldPictureAndTwoErrorTones(save);
}

TEST_F(FailedSaveCommandTest, IntoAReadOnlyFolder) {
  ::chmod(".", 0555);
  const ChildSave save = SaveInChild(DropRoot);
  // Root would write into the folder in spite of its mode, so without the change of user the case
  // would prove nothing.
  if (!save.prepared) GTEST_SKIP() << "running as root and cannot become user nobody";
  ExpectTheOldPictureAndTwoErrorTones(save);
}

class LoadCommandTest : public PictureCommandTest {
 protected:
  void SetUp() override {
    PictureCommandTest::SetUp();
    NameThePicture("CAT");
    RandomPicture(5, 7);
    RandomPicture(6, 8);
    // Seeds 20 to 23 lie apart from the 28 to 35 behind the pictures on pages 5 and 6, so a plane
    // that was not loaded cannot look like one that was.
    for (int k = 0; k < 4; ++k) planes[k] = RandomBytes(8000, 20 + k);
  }
  void WriteGoodFiles() {
    for (int k = 0; k < 4; ++k) WriteFile(CatFile(k), PlaneFile(8000, planes[k]));
  }
  Bytes planes[4];
};

TEST_F(LoadCommandTest, LoadsTheFourPlanesIntoThePicture) {
  struct Case {
    const char* what;
    std::function<void()> files;
    std::function<Bytes(int k)> expected;
  };
  const Case cases[] = {
      {"four good files", [&] { WriteGoodFiles(); }, [&](int k) { return planes[k]; }},
      {"extra bytes after the data",
       [&] {
         WriteGoodFiles();
         // The header still gives 8000 as the length; the three bytes come after the data it
         // announces.
         Bytes longer = PlaneFile(8000, planes[3]);
         longer.insert(longer.end(), {1, 2, 3});
         WriteFile(CatFile(3), longer);
       },
       [&](int k) { return planes[k]; }},
      {"a plane of 100 bytes on a black screen",
       [&] {
         WriteGoodFiles();
         // Header and data agree on 100 bytes, which is two and a half screen rows of 40 bytes.
         WriteFile(CatFile(1), PlaneFile(100, Bytes(planes[1].begin(), planes[1].begin() + 100)));
       },
       [&](int k) {
         Bytes plane = planes[k];
         // The rest of the plane must be 0, not what page 5 held before the load.
         if (k == 1) std::fill(plane.begin() + 100, plane.end(), 0);
         return plane;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files left from the case before could stand in for ones this case leaves out or damages.
    for (const auto& name : Entries()) std::filesystem::remove(name);
    RandomPicture(5, 7);
    RandomPicture(6, 8);
    host->ClearSoundLog();
    c.files();
    shell::LoadCommand();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(PlaneOf(5, k), c.expected(k)) << "plane " << k;
    EXPECT_TRUE(PageData(6) == PageData(4));  // an undo now blanks the picture
    // The blank page is colour 15 throughout, not 0.
    EXPECT_TRUE(PixelsNotIn(4, 0, 0, 319, 199, 15).empty());
    EXPECT_EQ(shell::State().pictureName, "CAT");
    ExpectBackOnTheMainScreen(mainScreen);
    RunOutSound();
    EXPECT_EQ(Sounds(), kPressSounds);
  }
}

TEST_F(LoadCommandTest, AFailedLoadKeepsThePictureAndBeepsTwice) {
  struct Case {
    const char* what;
    std::function<void()> files;
  };
  const Case cases[] = {
      {"no files", [] {}},
      {"only planes 0 and 1",
       [&] {
         // Two good planes come before the missing ones, so a load that drew planes as it read
         // them would be caught with half a picture on page 5.
         WriteGoodFiles();
         std::filesystem::remove(CatFile(2));
         std::filesystem::remove(CatFile(3));
       }},
      {"a bad first byte",
       [&] {
         WriteGoodFiles();
         // The third argument replaces the first byte, which is 0xFD in a good file.
         WriteFile(CatFile(2), PlaneFile(8000, planes[2], 0xFE));
       }},
      {"a file shorter than its header",
       [&] {
         WriteGoodFiles();
         WriteFile(CatFile(0), {0xFD, 0x00, 0xA0, 0x00});
       }},
      {"a file ending before its data does",
       [&] {
         WriteGoodFiles();
         // The header promises 8000 bytes and 7999 follow.
         WriteFile(CatFile(1), PlaneFile(8000, Bytes(planes[1].begin(), planes[1].end() - 1)));
       }},
      {"a length above 8000",
       [&] {
         WriteGoodFiles();
         Bytes more = planes[3];
         more.push_back(0);
         // The 8001 bytes are really there, so only the length itself can be the reason to refuse
         // the file.
         WriteFile(CatFile(3), PlaneFile(8001, more));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : Entries()) std::filesystem::remove(name);
    const display::Page picture = PageData(5);
    const display::Page undo = PageData(6);
    host->ClearSoundLog();
    c.files();
    shell::LoadCommand();
    EXPECT_TRUE(PageData(5) == picture);
    EXPECT_TRUE(PageData(6) == undo);
    EXPECT_EQ(shell::State().pictureName, "CAT");  // the next SAVE or LOAD uses it again
    ExpectBackOnTheMainScreen(mainScreen);
    RunOutSound();
    EXPECT_EQ(Sounds(), Concat({kPressSounds, kErrorTones}));
  }
}

TEST_F(LoadCommandTest, AsksForANameWhenThereIsNone) {
  WriteGoodFiles();
  // SetUp has already named the picture, and with a name the command would not ask.
  shell::State().pictureName.clear();
  Type("cat\r");
  shell::LoadCommand();
  EXPECT_EQ(shell::State().pictureName, "CAT");
  for (int k = 0; k < 4; ++k) EXPECT_EQ(PlaneOf(5, k), planes[k]);
  ExpectBackOnTheMainScreen(mainScreen);
}

TEST_F(PictureCommandTest, NewBlanksThePictureAndTheName) {
  NameThePicture("CAT");
  RandomPicture(5, 3);
  RandomPicture(6, 4);
  shell::NewCommand();
  EXPECT_TRUE(PageData(5) == PageData(4));
  // Unlike CLEAR, NEW blanks the undo page too, so the old picture cannot be brought back from it.
  EXPECT_TRUE(PageData(6) == PageData(4));
  EXPECT_TRUE(PixelsNotIn(4, 0, 0, 319, 199, 15).empty());
  EXPECT_EQ(shell::State().pictureName, "");
  ExpectBackOnTheMainScreen(emptyNameScreen);  // the name row blank again
  RunOutSound();
  uint32_t state = kFirstRandomState;
  EXPECT_EQ(Sounds(), Concat({kPressSounds, kShortRest, BeepsFrom(state, 1000)}));
}

TEST_F(PictureCommandTest, ClearKeepsTheOldPictureForUndoAndTheName) {
  NameThePicture("CAT");
  RandomPicture(5, 3);
  const display::Page picture = PageData(5);
  shell::ClearCommand();
  EXPECT_TRUE(PageData(5) == PageData(4));
  EXPECT_TRUE(PageData(6) == picture);
  EXPECT_EQ(shell::State().pictureName, "CAT");
  ExpectBackOnTheMainScreen(mainScreen);
  RunOutSound();
  uint32_t state = kFirstRandomState;
  // The range of 350 sets these beeps apart from NEW's: from the same first state they open at 296
  // Hz where NEW opens at 755.
  EXPECT_EQ(Sounds(), Concat({kPressSounds, kShortRest, BeepsFrom(state, 350)}));
}

TEST_F(PictureCommandTest, TheBeepsGoOnWithTheOneSequence) {
  // The generator is never reseeded: CLEAR after NEW takes the next ten values.
  shell::NewCommand();
  shell::ClearCommand();
  RunOutSound();
  uint32_t state = kFirstRandomState;
  // These two calls must stay in this order, since the second starts from the state the first
  // leaves behind.
  const std::vector<Played> newBeeps = BeepsFrom(state, 1000);
  const std::vector<Played> clearBeeps = BeepsFrom(state, 350);
  EXPECT_EQ(Sounds(),
            Concat({kPressSounds, kShortRest, newBeeps, kPressSounds, kShortRest, clearBeeps}));
  // The scaled value runs from 0 to 999, hence 50 to 1049 Hz; for CLEAR it runs from 0 to 349,
  // hence 50 to 399.
  for (const Played& beep : newBeeps) EXPECT_TRUE(beep.frequency >= 50 && beep.frequency <= 1049);
  for (const Played& beep : clearBeeps) EXPECT_TRUE(beep.frequency >= 50 && beep.frequency <= 399);
}

TEST_F(PictureCommandTest, QuitPlaysTheClosingTuneAndEnds) {
  RandomPicture(5, 3);
  const display::Page picture = PageData(5);
  // QUIT ends by throwing; if it returned instead, -1 would stay and fail the check below.
  int status = -1;
  size_t startedAtTheEnd = 0;
  try {
    shell::QuitCommand();
  } catch (const core::ProgramEnd& end) {
    status = end.status;
    // Counted at the moment of the throw, because RunOutSound later lets the remaining step begin
    // and the log grow.
    startedAtTheEnd = host->SoundLog().size();
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(PageData(5) == picture);
  EXPECT_TRUE(Entries().empty());  // nothing saved
  RunOutSound();
  // Lengths are in steps of 1/400 s, so the final 1200 is three seconds of silence.
  const std::vector<Played> closingTune = {
      {0, 240},      {262, 112},    {0, 37, true}, {196, 55},  {0, 18, true}, {196, 55},
      {0, 18, true}, {220, 112},    {0, 37, true}, {196, 112}, {0, 37, true}, {0, 120},
      {247, 112},    {0, 37, true}, {262, 150},    {0, 1200},
  };
  EXPECT_EQ(Sounds(), Concat({kPressSounds, closingTune}));
  // The end comes as the final whole rest begins, not after it.
  EXPECT_EQ(startedAtTheEnd, kPressSounds.size() + closingTune.size() - 1);
}
