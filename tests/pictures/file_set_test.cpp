// A picture saved as a set of four files: what a save cut short leaves and what the next
// recovery makes of it, steps that fail part way, modes kept, and saves killed at random.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "picture_dir_fixture.h"
#include "pictures/pictures.h"

using namespace pictures;

namespace {

const std::set<std::string> kCatFiles{"CAT0.GRA", "CAT1.GRA", "CAT2.GRA", "CAT3.GRA"};
const std::string kRecord = ".CAT0.GRA.commit";  // as the previous version named it

std::string CatFile(int k) { return "CAT" + std::to_string(k) + ".GRA"; }

// Fails the nth step of a save or recovery from now on (counting every kind), with EIO; only
// that one, or every one after it too, putting old files back among them unless `restores`
// is false. Ends with the scope.
class ScopedFault {
 public:
  ScopedFault(int nth, bool onwards, bool restores = true) {
    auto count = std::make_shared<int>(0);
    SetFileSetFault([=](FileSetStep step) {
      const bool hit = ++*count == nth || (onwards && *count > nth);
      return hit && (restores || step != FileSetStep::Restore) ? EIO : 0;
    });
  }
  ~ScopedFault() { SetFileSetFault({}); }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;
};

// The steps of saving four files over four old ones: each temporary written, the record
// written and placed, each old file moved aside and its temporary put in its place, the
// record removed (a failure there leaves the new set saved).
struct StepCase {
  int nth;
  const char* what;
  int code;  // of the save failing there; 0 when it does not fail
};
const StepCase kSaveSteps[] = {
    {1, "writing plane 0", core::kDiskFull},
    {2, "writing plane 1", core::kDiskFull},
    {3, "writing plane 2", core::kDiskFull},
    {4, "writing plane 3", core::kDiskFull},
    {5, "writing the record", core::kDiskFull},
    {6, "placing the record", core::kPathFileAccessError},
    {7, "moving old plane 0 aside", core::kPathFileAccessError},
    {8, "renaming plane 0", core::kPathFileAccessError},
    {9, "moving old plane 1 aside", core::kPathFileAccessError},
    {10, "renaming plane 1", core::kPathFileAccessError},
    {11, "moving old plane 2 aside", core::kPathFileAccessError},
    {12, "renaming plane 2", core::kPathFileAccessError},
    {13, "moving old plane 3 aside", core::kPathFileAccessError},
    {14, "renaming plane 3", core::kPathFileAccessError},
    {15, "removing the record", 0},
};
constexpr int kFirstRename = 7;
constexpr int kRecordRemoval = 15;

// The FNV-1a checksum line the previous version ended its records with.
std::string PreviousChecksum(const std::string& bytes) {
  unsigned long long hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  char sum[18];
  std::snprintf(sum, sizeof sum, "%016llx\n", hash);
  return sum;
}

}  // namespace

// An old picture CAT on disk and a new one on page 0 that a save is about to write.
class FileSetTest : public PictureDirTest {
 protected:
  void SetUp() override {
    PictureDirTest::SetUp();
    FillPage0(50);
    SavePlanePicture("CAT", ".GRA");
    for (int k = 0; k < 4; ++k) old_[k] = ReadFile(CatFile(k));
    FillPage0(51);
    for (int k = 0; k < 4; ++k) {
      const auto plane = display::ReadPagePlane(0, k);
      new_[k] = PlaneFile(8000, Bytes(plane.begin(), plane.end()));
    }
  }

  // Each case starts again from the old files and the new picture.
  void Restart() {
    for (const std::string& name : Hidden()) std::filesystem::remove(name);
    for (int k = 0; k < 4; ++k) WriteFile(CatFile(k), old_[k]);
    FillPage0(51);
  }

  // What a save of the new picture killed at its nth step leaves on disk.
  static void KillSaveAt(int nth) {
    const pid_t child = ::fork();
    if (child == 0) {
      int count = 0;
      SetFileSetFault([&](FileSetStep) {
        if (++count == nth) ::_exit(0);
        return 0;
      });
      try {
        SavePlanePicture("CAT", ".GRA");
      } catch (const core::Failure&) {
      }
      ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the save never reached step " << nth;
  }

  static std::vector<std::string> Hidden() {
    std::vector<std::string> names;
    for (const std::string& name : Entries())
      if (name[0] == '.') names.push_back(name);
    return names;
  }

  // The commit record in the folder; empty when there is none.
  static std::string Record() {
    for (const std::string& name : Hidden())
      if (name.ends_with(".commit")) return name;
    return "";
  }

  // Which whole picture the four files hold: "old", "new", or "mixed".
  std::string Picture() const {
    bool old = true, fresh = true;
    for (int k = 0; k < 4; ++k) {
      const Bytes file = ReadFile(CatFile(k));
      old &= file == old_[k];
      fresh &= file == new_[k];
    }
    return old ? "old" : fresh ? "new" : "mixed";
  }

  Bytes old_[4];
  Bytes new_[4];
};

// What a save cut short left, and what recovery at start and before a LOAD makes of it: the
// old picture unless the new one was all in place.
TEST_F(FileSetTest, RecoveryPutsBackAnUnfinishedSetAndFinishesAWholeOne) {
  struct Case {
    const char* what;
    std::function<void()> leave;
    const char* picture;  // after recovery
  };
  const auto damageRecord = [](size_t keep, bool flip) {
    return [=] {
      KillSaveAt(kFirstRename);
      const std::string name = Record();
      Bytes record = ReadFile(name);
      if (flip) record[record.size() / 2] ^= 0x20;
      record.resize(std::min(keep, record.size()));
      WriteFile(name, record);
    };
  };
  const Case cases[] = {
      {"killed with the record placed, nothing renamed", [] { KillSaveAt(kFirstRename); }, "old"},
      {"killed with an old plane moved aside", [] { KillSaveAt(kFirstRename + 1); }, "old"},
      {"killed with two planes renamed", [] { KillSaveAt(kFirstRename + 4); }, "old"},
      {"killed with the last old plane aside", [] { KillSaveAt(kRecordRemoval - 1); }, "old"},
      {"killed with every plane in place", [] { KillSaveAt(kRecordRemoval); }, "new"},
      {"killed writing the record", [] { KillSaveAt(kFirstRename - 2); }, "old"},
      {"a record cut short", damageRecord(40, false), "old"},
      {"an empty record", damageRecord(0, false), "old"},
      {"a record with a changed byte", damageRecord(SIZE_MAX, true), "old"},
      {"temporaries without a record",
       [] {
         KillSaveAt(kFirstRename);
         std::filesystem::remove(Record());
       },
       "old"},
      {"temporaries of earlier runs",
       [] {
         WriteFile(".CAT1.GRA.0123456789abcdef", Bytes(8007, 1));
         WriteFile(".CAT3.GRA.fedcba9876543210", Bytes(10, 1));
         WriteFile(".CAT0.GRA.commit.00000000000000aa", Bytes(10, 1));
       },
       "old"},
      // A save the previous version had committed when it was killed is finished as it would
      // have: an upgrade keeps the picture it was saving.
      {"the previous version's record",
       [] {
         KillSaveAt(kFirstRename);
         std::filesystem::remove(Record());
         std::string body = "QUORTEL FILE SET 1\n4\n";
         for (const std::string& name : Hidden())
           if (name.starts_with(".CAT") && name.size() == 26)  // .CAT0.GRA. and 16 hex digits
             body += name + '\0' + name.substr(1, 8) + '\0';
         body += PreviousChecksum(body);
         WriteFile(kRecord, Bytes(body.begin(), body.end()));
       },
       "new"},
  };
  const std::set<std::string> others{"DOG0.GRA", ".hidden", ".CAT0.GRA.old", ".CAT0.GRA.01234"};
  for (const bool atStart : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (atStart ? " (start)" : " (load)"));
      Restart();
      for (const std::string& name : others) WriteFile(name, Bytes(3, 7));
      c.leave();
      ASSERT_GT(Hidden().size(), 3u) << "the case left nothing to recover";
      if (atStart) {
        RecoverFileSets();
      } else {
        FillPage0(52);
        LoadPlanePicture("CAT", ".GRA");
        const Bytes loaded = PlaneFile(8000, LoadPlaneFile("CAT2.GRA"));
        EXPECT_EQ(loaded, std::string(c.picture) == "new" ? new_[2] : old_[2]);
      }
      EXPECT_EQ(Picture(), c.picture);
      std::set<std::string> expected = kCatFiles;
      expected.insert(others.begin(), others.end());
      EXPECT_EQ(Entries(), expected);
      for (const std::string& name : others) EXPECT_EQ(ReadFile(name), Bytes(3, 7)) << name;
    }
  }
}

// Another name's leftovers wait for that name; the start clears every name's.
TEST_F(FileSetTest, RecoveryOfOneNameLeavesOtherNames) {
  WriteFile(".DOG2.GRA.0123456789abcdef", Bytes(5, 1));
  LoadPlanePicture("CAT", ".GRA");
  EXPECT_TRUE(Entries().contains(".DOG2.GRA.0123456789abcdef"));
  RecoverFileSets();
  EXPECT_EQ(Entries(), kCatFiles);
}

// A step that fails once or for good. A step failing once is tried again at once and the new
// picture is in place. One failing for good fails the save, and a failed save leaves the old
// picture, at once and after any start, even when every rename from some point on fails. Where
// the old files cannot be put back either, the record stays, LOAD refuses the set rather than
// show a mix, and the next start puts the old picture back.
TEST_F(FileSetTest, AFailingSaveLeavesTheOldPicture) {
  enum class How { Once, ForGood, RestoresToo };
  for (const How how : {How::Once, How::ForGood, How::RestoresToo}) {
    for (const StepCase& c : kSaveSteps) {
      const char* const hows[] = {" once", " for good", " for good, putting back too"};
      SCOPED_TRACE(std::string(c.what) + hows[static_cast<int>(how)]);
      Restart();
      const bool saved = c.code == 0 || (c.nth >= kFirstRename && how == How::Once);
      const bool stuck = !saved && how == How::RestoresToo && c.nth > kFirstRename;
      {
        const ScopedFault fault(c.nth, how != How::Once, how == How::RestoresToo);
        if (saved) {
          SavePlanePicture("CAT", ".GRA");
        } else {
          ExpectFailure(c.code, [] { SavePlanePicture("CAT", ".GRA"); });
        }
        if (stuck) {
          EXPECT_NE(Record(), "");
          FillPage0(53);
          const display::Page before = display::State().pages[0];
          ExpectFailure(core::kPathFileAccessError, [] { LoadPlanePicture("CAT", ".GRA"); });
          EXPECT_TRUE(display::State().pages[0] == before);
          RecoverFileSets();  // a start that cannot put it back either keeps it
          EXPECT_NE(Record(), "");
        } else if (!saved) {
          EXPECT_EQ(Picture(), "old");
          EXPECT_EQ(Entries(), kCatFiles);
        }
      }
      RecoverFileSets();
      EXPECT_EQ(Picture(), saved ? "new" : "old");
      EXPECT_EQ(Entries(), kCatFiles);
    }
  }
}

// A keeper elsewhere (browser storage) gets the whole new set while it is in place; when it
// refuses, the save fails as a full disk and the old picture is back.
TEST_F(FileSetTest, AKeeperGetsTheWholeSetOrTheSaveFails) {
  for (const int refusal : {0, ENOSPC, EIO}) {
    SCOPED_TRACE(refusal);
    Restart();
    std::vector<std::pair<std::string, Bytes>> kept;
    std::string seen;
    SetFileSetKeeper([&](std::span<const FileToSave> files) {
      for (const FileToSave& file : files) {
        kept.emplace_back(file.name, Bytes(file.bytes.begin(), file.bytes.end()));
        seen += ReadFile(file.name) == kept.back().second ? "" : " " + file.name;
      }
      return refusal;
    });
    if (refusal == 0) {
      SavePlanePicture("CAT", ".GRA");
    } else {
      ExpectFailure(core::kDiskFull, [] { SavePlanePicture("CAT", ".GRA"); });
    }
    SetFileSetKeeper({});
    ASSERT_EQ(kept.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(kept[k].first, CatFile(k));
      EXPECT_EQ(kept[k].second, new_[k]);
    }
    EXPECT_EQ(seen, "") << "not in place when kept";
    EXPECT_EQ(Picture(), refusal == 0 ? "new" : "old");
    EXPECT_EQ(Entries(), kCatFiles);
  }
}

// A new picture's files come and go together too: a failed save of a name never saved leaves
// nothing of it.
TEST_F(FileSetTest, AFailedSaveOfANewNameLeavesNothing) {
  for (const int nth : {kFirstRename, kFirstRename + 2}) {
    SCOPED_TRACE(nth);
    {
      const ScopedFault fault(nth, true, false);
      ExpectFailure(core::kPathFileAccessError, [] { SavePlanePicture("DOG", ".GRA"); });
    }
    EXPECT_EQ(Entries(), kCatFiles);
  }
}

// What another user leaves (here a killed save's files, handed to another user id, the lock
// file among them) is neither acted on nor removed, and keeps no SAVE or LOAD of the name from
// working. Needs root, to give files away.
TEST_F(FileSetTest, AnotherUsersLeftoversAreLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  KillSaveAt(kFirstRename);
  const std::vector<std::string> theirs = Hidden();
  ASSERT_GT(theirs.size(), 5u);
  for (const std::string& name : theirs) ASSERT_EQ(::lchown(name.c_str(), 4242, 4242), 0) << name;
  std::set<std::string> expected = kCatFiles;
  expected.insert(theirs.begin(), theirs.end());
  RecoverFileSets();
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(Picture(), "old");
  LoadPlanePicture("CAT", ".GRA");
  FillPage0(51);
  SavePlanePicture("CAT", ".GRA");
  EXPECT_EQ(Picture(), "new");
  EXPECT_EQ(Entries(), expected);
}

// A private picture stays private; a new one is made as any new file.
TEST_F(FileSetTest, ModesAreKept) {
  for (const mode_t mode : {0600, 0640, 0664, 0604}) {
    SCOPED_TRACE(mode);
    for (int k = 0; k < 4; ++k) ::chmod(CatFile(k).c_str(), mode);
    SavePlanePicture("CAT", ".GRA");
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(std::filesystem::status(CatFile(k)).permissions(),
                static_cast<std::filesystem::perms>(mode))
          << k;
  }
  const mode_t mask = ::umask(027);
  SavePlanePicture("DOG", ".GRA");
  ::umask(mask);
  EXPECT_EQ(std::filesystem::status("DOG1.GRA").permissions(),
            static_cast<std::filesystem::perms>(0640));
}

TEST_F(FileSetTest, APipeInTheWayOfPlaneTwo) {
  std::filesystem::remove("CAT2.GRA");
  ASSERT_EQ(::mkfifo("CAT2.GRA", 0600), 0);
  ExpectFailure(core::kPathFileAccessError, [] { SavePlanePicture("CAT", ".GRA"); });
  EXPECT_TRUE(std::filesystem::is_fifo("CAT2.GRA"));
  EXPECT_EQ(Entries(), kCatFiles);
  for (int k : {0, 1, 3}) EXPECT_EQ(ReadFile(CatFile(k)), old_[k]);
}

// A file mounted over plane 2 cannot be renamed over; that is found before anything is
// renamed. Needs a mount namespace of its own, so root.
TEST_F(FileSetTest, AFileMountedOnPlaneTwo) {
  WriteFile("OTHER", Bytes(5, 9));
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("OTHER", "CAT2.GRA", nullptr, MS_BIND, nullptr) != 0)
      ::_exit(100);
    try {
      SavePlanePicture("CAT", ".GRA");
    } catch (const core::Failure& failure) {
      ::umount("CAT2.GRA");
      ::_exit(failure.code());
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot mount here";
  EXPECT_EQ(WEXITSTATUS(status), core::kPathFileAccessError);
  EXPECT_EQ(Picture(), "old");
  std::set<std::string> expected = kCatFiles;
  expected.insert("OTHER");
  EXPECT_EQ(Entries(), expected);
}

// A loop of saves of one name killed at random moments, each save's planes telling its number;
// after each kill the recovery at start leaves the four planes of one save and nothing else.
// With faults, every other save has a rename that keeps failing, so the loop also dies with
// records left by failed saves. With a history, each save has a fifth file, of the same save.
class KilledSavesTest : public PictureDirTest,
                        public testing::WithParamInterface<std::tuple<bool, bool>> {
 protected:
  static constexpr int kKills = 150;

  // Plane k of save i: its number, then bytes made from both.
  static Bytes Plane(uint32_t i, int k) {
    Bytes plane(display::kPlaneBytes);
    for (size_t j = 0; j < plane.size(); ++j) plane[j] = static_cast<uint8_t>(i * 7 + k * 13 + j);
    std::memcpy(plane.data(), &i, sizeof i);
    return plane;
  }

  static Bytes History(uint32_t i) {
    Bytes bytes(300 + i % 200, static_cast<uint8_t>(i));
    std::memcpy(bytes.data(), &i, sizeof i);
    return bytes;
  }

  [[noreturn]] static void SaveForever(uint32_t first, bool faults, bool history) {
    for (uint32_t i = first;; ++i) {
      for (int k = 0; k < 4; ++k) {
        const Bytes plane = Plane(i, k);
        std::copy(plane.begin(), plane.end(), display::State().pages[0].plane[k].begin());
      }
      std::optional<ScopedFault> fault;
      if (faults && i % 2 == 0) fault.emplace(kFirstRename + static_cast<int>(i / 2 % 4), true);
      try {
        if (history)
          SavePlanePicture("CAT", ".GRA", FileToSave{"CAT.HST", History(i)});
        else
          SavePlanePicture("CAT", ".GRA");
      } catch (const core::Failure&) {
      }
    }
  }

  // The number of the save the four planes are from; 0 when there are none, -1 for a mix.
  static long SaveNumber(bool history) {
    if (!std::filesystem::exists("CAT0.GRA")) return Entries().empty() ? 0 : -1;
    const Bytes plane0 = LoadPlaneFile("CAT0.GRA");
    uint32_t i = 0;
    std::memcpy(&i, plane0.data(), sizeof i);
    for (int k = 0; k < 4; ++k)
      if (LoadPlaneFile(CatFile(k)) != Plane(i, k)) return -1;
    if (history && ReadFile("CAT.HST") != History(i)) return -1;
    return i;
  }
};

TEST_P(KilledSavesTest, EachKillLeavesOneWholeSave) {
  const auto [faults, history] = GetParam();
  std::set<std::string> whole = kCatFiles;
  if (history) whole.insert("CAT.HST");
  std::mt19937 random(faults ? 2 : 1);
  int withTemporaries = 0, withRecord = 0;
  long last = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    // Each run's saves are numbered apart from every other run's.
    const pid_t child = ::fork();
    if (child == 0) SaveForever(static_cast<uint32_t>(kill + 1) << 16, faults, history);
    ::usleep(2000 + random() % 20000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::set<std::string> left = Entries();
    withRecord += std::any_of(left.begin(), left.end(),
                              [](const std::string& name) { return name.ends_with(".commit"); });
    withTemporaries += std::any_of(left.begin(), left.end(), [](const std::string& name) {
      return name[0] == '.' && !name.ends_with(".commit") && !name.starts_with(".quortel-lock");
    });
    RecoverFileSets();
    const long number = SaveNumber(history);
    ASSERT_GE(number, 0) << "kill " << kill << " left a mixed set";
    EXPECT_EQ(Entries(), number == 0 ? std::set<std::string>{} : whole) << "kill " << kill;
    // A save that finished is never undone.
    EXPECT_GE(number, last) << "kill " << kill;
    last = number;
  }
  // Otherwise the kills never met a save under way and showed nothing.
  EXPECT_GT(withTemporaries, 0);
  EXPECT_GT(last, 0);
  std::printf("%d kills: %d left temporaries, %d a commit record\n", kKills, withTemporaries,
              withRecord);
}

INSTANTIATE_TEST_SUITE_P(Faults, KilledSavesTest,
                         testing::Combine(testing::Bool(), testing::Bool()),
                         [](const auto& instance) {
                           return std::string(std::get<0>(instance.param) ? "WithFailingRenames"
                                                                          : "Plain") +
                                  (std::get<1>(instance.param) ? "AndHistory" : "");
                         });
