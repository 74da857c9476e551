// A picture as four plane files of page 0: the files a save writes, the round trip, loading
// plane by plane, and saves that fail part way leaving the old picture as it was.
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <string>

#include "picture_dir_fixture.h"
#include "pictures/pictures.h"

using namespace pictures;

namespace {

const std::set<std::string> kCatFiles{"CAT0.GRA", "CAT1.GRA", "CAT2.GRA", "CAT3.GRA"};

std::string CatFile(int k) { return "CAT" + std::to_string(k) + ".GRA"; }

constexpr int kChildCannotDropRoot = 99;

// Saves CAT in a child process after `prepare`, which may change the process for good (its
// user, its limits); gives the failure's code, 0 when the save went through.
int SaveInChild(const std::function<bool()>& prepare) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!prepare()) ::_exit(kChildCannotDropRoot);
    try {
      SavePlanePicture("CAT", ".GRA");
    } catch (const core::Failure& failure) {
      ::_exit(failure.code());
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Root passes every permission check, so a root test run becomes user nobody for the save.
bool DropRoot() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

}  // namespace

TEST_F(PictureDirTest, SaveWritesFourPlaneFilesOfPageZero) {
  // Colour 5 (0101) everywhere, pixel (9, 1) colour 13 (1101): bit 6 of byte 41 in plane 3.
  display::DrawLine({0, 0}, {319, 199}, 5, std::nullopt, display::LineKind::FilledBox);
  display::SetPixel({9, 1}, 13);
  display::ChooseScreenPages(3, 3);  // page 0 is saved whatever page is active or shown
  display::ClearPage();
  SavePlanePicture("CAT", ".GRA");

  EXPECT_EQ(Entries(), kCatFiles);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    Bytes data(8000, k % 2 == 0 ? 0xFF : 0x00);
    if (k == 3) data[41] = 0x40;
    const Bytes file = ReadFile(CatFile(k));
    ASSERT_EQ(file.size(), 8007u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 7),
              (Bytes{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x40, 0x1F}));
    EXPECT_EQ(Bytes(file.begin() + 7, file.end()), data);
  }
}

TEST_F(PictureDirTest, SaveReplacesTheOldFilesAndLoadsBack) {
  // Old files of other sizes, one a directory's neighbour of the wrong shape.
  WriteFile("CAT0.GRA", Bytes(9000, 0x55));
  WriteFile("CAT1.GRA", Bytes(3, 0x55));
  WriteFile("CAT3.GRA", PlaneFile(8000, Bytes(8000, 0x55)));
  FillPage0(11);
  const display::Page saved = display::State().pages[0];
  SavePlanePicture("CAT", ".GRA");
  EXPECT_EQ(Entries(), kCatFiles);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(std::filesystem::file_size(CatFile(k)), 8007u) << k;

  // Loading writes the 8000 pixel bytes of each plane and leaves the spare ones.
  FillPage0(12);
  display::Page expected = display::State().pages[0];
  for (int k = 0; k < 4; ++k)
    std::copy_n(saved.plane[k].begin(), display::kPlaneBytes, expected.plane[k].begin());
  LoadPlanePicture("CAT", ".GRA");
  EXPECT_TRUE(display::State().pages[0] == expected);
}

TEST_F(PictureDirTest, LoadStopsAtTheFirstBadPlane) {
  struct Case {
    const char* what;
    Bytes plane2;  // empty: no file
    int code;
  };
  const Case cases[] = {
      {"missing", {}, core::kFileNotFound},
      {"bad identification byte", PlaneFile(8000, Bytes(8000, 1), 0x00), core::kBadFileMode},
      {"too long", PlaneFile(8192, Bytes(8192, 1)), core::kBadFileMode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("CAT2.GRA");
    for (int k : {0, 1, 3}) WriteFile(CatFile(k), PlaneFile(8000, RandomBytes(8000, 20 + k)));
    if (!c.plane2.empty()) WriteFile("CAT2.GRA", c.plane2);
    FillPage0(13);
    display::Page expected = display::State().pages[0];
    for (int k : {0, 1}) {
      const Bytes data = RandomBytes(8000, 20 + k);
      std::copy(data.begin(), data.end(), expected.plane[k].begin());
    }
    ExpectFailure(c.code, [] { LoadPlanePicture("CAT", ".GRA"); });
    EXPECT_TRUE(display::State().pages[0] == expected);
  }
}

TEST_F(PictureDirTest, ShortPlaneFileReplacesTheStartOfItsPlane) {
  for (int k = 0; k < 4; ++k) WriteFile(CatFile(k), PlaneFile(8000, RandomBytes(8000, 30 + k)));
  WriteFile("CAT1.GRA", PlaneFile(100, RandomBytes(100, 31)));
  FillPage0(14);
  display::Page expected = display::State().pages[0];
  for (int k = 0; k < 4; ++k) {
    const Bytes data = RandomBytes(k == 1 ? 100 : 8000, 30 + k);
    std::copy(data.begin(), data.end(), expected.plane[k].begin());
  }
  LoadPlanePicture("CAT", ".GRA");
  EXPECT_TRUE(display::State().pages[0] == expected);
}

// A save that fails before its files are in place leaves the old picture's files byte for
// byte, and no temporary file behind.
class FailedSaveTest : public PictureDirTest {
 protected:
  void SetUp() override {
    PictureDirTest::SetUp();
    FillPage0(40);
    SavePlanePicture("CAT", ".GRA");
    for (int k = 0; k < 4; ++k) old_[k] = ReadFile(CatFile(k));
    FillPage0(41);  // the picture that fails to be saved
  }

  void ExpectOldPicture(std::set<int> planes = {0, 1, 2, 3}) {
    ::chmod(".", 0700);
    EXPECT_EQ(Entries(), kCatFiles);
    for (int k : planes) EXPECT_EQ(ReadFile(CatFile(k)), old_[k]) << "plane " << k;
  }

 private:
  Bytes old_[4];
};

TEST_F(FailedSaveTest, DiskFull) {
  // The files may grow to 4000 bytes: the first plane's write stops half way (EFBIG).
  EXPECT_EQ(SaveInChild([] {
              std::signal(SIGXFSZ, SIG_IGN);
              const rlimit limit{4000, 4000};
              return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            }),
            core::kDiskFull);
  ExpectOldPicture();
}

TEST_F(FailedSaveTest, DirectoryInTheWayOfPlaneTwo) {
  // All four temporaries are written before the directory is found.
  std::filesystem::remove("CAT2.GRA");
  std::filesystem::create_directory("CAT2.GRA");
  ExpectFailure(core::kPathFileAccessError, [] { SavePlanePicture("CAT", ".GRA"); });
  EXPECT_TRUE(std::filesystem::is_directory("CAT2.GRA"));
  ExpectOldPicture({0, 1, 3});
}

TEST_F(FailedSaveTest, PermissionDenied) {
  struct Case {
    const char* what;
    const char* file;  // made read-only, or nullptr
    mode_t directory;  // the directory's mode
  };
  // A read-only file in a writable directory could be renamed over; it is refused instead,
  // as writing it in place would be.
  const Case cases[] = {{"read-only directory", nullptr, 0555},
                        {"read-only old file", "CAT1.GRA", 0777}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file) ::chmod(c.file, 0444);
    ::chmod(".", c.directory);
    const int code = SaveInChild(DropRoot);
    if (c.file) ::chmod(c.file, 0644);
    if (code == kChildCannotDropRoot)
      GTEST_SKIP() << "running as root and cannot become user nobody";
    EXPECT_EQ(code, core::kPermissionDenied);
    ExpectOldPicture();
  }
}
