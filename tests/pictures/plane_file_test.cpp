// One plane file: what is written, what is accepted on reading, names, error codes.
#include <cerrno>
#include <string>

#include "picture_dir_fixture.h"
#include "pictures/pictures.h"

using namespace pictures;

TEST(FileErrors, CodesAndMessages) {
  const std::pair<int, const char*> messages[] = {
      {53, "File not found"},         {54, "Bad file mode"},  {61, "Disk full"},
      {64, "Bad file name"},          {67, "Too many files"}, {70, "Permission denied"},
      {75, "Path/File access error"}, {76, "Path not found"},
  };
  for (const auto& [code, message] : messages)
    EXPECT_STREQ(core::Failure(code).what(), message) << code;
}

// The operating system's errors that a test cannot easily provoke.
TEST(FileErrors, FromOperatingSystemErrors) {
  struct Case {
    int error;
    FileStep step;
    int code;
  };
  const Case cases[] = {
      {ENOENT, FileStep::Open, 53},       {ENOENT, FileStep::Create, 76},
      {ENOTDIR, FileStep::Open, 76},      {ENOSPC, FileStep::Create, 61},
      {EDQUOT, FileStep::Replace, 61},    {EIO, FileStep::Write, 61},
      {ENAMETOOLONG, FileStep::Open, 64}, {EMFILE, FileStep::Open, 67},
      {ENFILE, FileStep::Create, 67},     {EACCES, FileStep::Create, 70},
      {EPERM, FileStep::Replace, 70},     {EROFS, FileStep::Create, 70},
      {EIO, FileStep::Read, 54},          {EISDIR, FileStep::Replace, 75},
      {ELOOP, FileStep::Open, 75},
  };
  for (const Case& c : cases) EXPECT_EQ(FileErrorCode(c.error, c.step), c.code) << c.error;
}

TEST_F(PictureDirTest, SavePlaneFileWritesHeaderAndDataAndReplaces) {
  const Bytes plane = RandomBytes(8000, 1);
  SavePlaneFile("ONE.GRA", plane);
  EXPECT_EQ(ReadFile("ONE.GRA"), PlaneFile(8000, plane));
  EXPECT_EQ(LoadPlaneFile("ONE.GRA"), plane);

  // The header's length is the data's size; the longer old file is gone, not overwritten.
  const Bytes shorter = RandomBytes(100, 2);
  SavePlaneFile("ONE.GRA", shorter);
  const Bytes written = ReadFile("ONE.GRA");
  ASSERT_EQ(written.size(), 107u);
  EXPECT_EQ(written[5], 100);
  EXPECT_EQ(written[6], 0);
  EXPECT_EQ(LoadPlaneFile("ONE.GRA"), shorter);

  // More than a plane is not a plane file; the file stays as it was.
  ExpectFailure(core::kIllegalFunctionCall, [] { SavePlaneFile("ONE.GRA", Bytes(8001)); });
  EXPECT_EQ(ReadFile("ONE.GRA"), written);
  EXPECT_EQ(Entries(), std::set<std::string>{"ONE.GRA"});
}

// Each file is read as plane 0 of a picture too: a refused file leaves page 0 as it was.
TEST_F(PictureDirTest, LoadChecksTheHeaderAndLength) {
  const Bytes plane = RandomBytes(8000, 3);
  const Bytes first100(plane.begin(), plane.begin() + 100);
  Bytes extra = PlaneFile(8000, plane);
  extra.insert(extra.end(), 50, 0xEE);
  struct Case {
    const char* what;
    Bytes file;
    int code;    // 0: loads
    Bytes data;  // what a load gives
  };
  const Case cases[] = {
      {"a whole plane", PlaneFile(8000, plane), 0, plane},
      {"bytes after the data", extra, 0, plane},
      {"another segment and offset", PlaneFile(8000, plane, 0xFD, 0x1234, 0x5678), 0, plane},
      {"length 100", PlaneFile(100, plane), 0, first100},
      {"length 0", PlaneFile(0, {}), 0, {}},
      {"empty", {}, 54, {}},
      {"five bytes", Bytes{0xFD, 0x00, 0xA0, 0x00, 0x00}, 54, {}},
      {"header only", PlaneFile(8000, {}), 54, {}},
      {"one byte short", PlaneFile(8000, Bytes(plane.begin(), plane.end() - 1)), 54, {}},
      {"identification byte FCh", PlaneFile(8000, plane, 0xFC), 54, {}},
      {"identification byte 00h", PlaneFile(8000, plane, 0x00), 54, {}},
      {"length 8001", PlaneFile(8001, RandomBytes(8001, 4)), 54, {}},
      {"length 65535", PlaneFile(65535, RandomBytes(65535, 5)), 54, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("X0.GRA", c.file);
    FillPage0(6);
    const display::Page before = display::State().pages[0];
    if (c.code != 0) {
      ExpectFailure(c.code, [] { LoadPlaneFile("X0.GRA"); });
      ExpectFailure(c.code, [] { LoadPlanePicture("X", ".GRA"); });
      EXPECT_TRUE(display::State().pages[0] == before);
      continue;
    }
    EXPECT_EQ(LoadPlaneFile("X0.GRA"), c.data);
    // Plane 0 takes the data at its start and keeps the rest; X1.GRA is missing.
    ExpectFailure(core::kFileNotFound, [] { LoadPlanePicture("X", ".GRA"); });
    display::Page expected = before;
    std::copy(c.data.begin(), c.data.end(), expected.plane[0].begin());
    EXPECT_TRUE(display::State().pages[0] == expected);
  }
}

TEST_F(PictureDirTest, LoadOfWhatIsNoPlaneFile) {
  ExpectFailure(core::kFileNotFound, [] { LoadPlaneFile("NONE.GRA"); });
  std::filesystem::create_directory("DIR0.GRA");
  ExpectFailure(core::kPathFileAccessError, [] { LoadPlaneFile("DIR0.GRA"); });
  ASSERT_EQ(::mkfifo("PIPE0.GRA", 0600), 0);
  ExpectFailure(core::kPathFileAccessError, [] { LoadPlaneFile("PIPE0.GRA"); });
}

// Only a plain name in the current directory is taken, so a name typed by the user can reach
// no other directory. A directory "A" is there to be reached.
TEST_F(PictureDirTest, BadNamesTouchNothing) {
  std::filesystem::create_directory("A");
  const std::string outside = (std::filesystem::current_path() / "A" / "B").string();
  const std::string names[] = {"A/B", "..", ".", "", std::string("A\0B", 3), "A/", outside};
  const Bytes plane = RandomBytes(8000, 7);
  FillPage0(8);
  const display::Page before = display::State().pages[0];
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ExpectFailure(core::kBadFileName, [&] { SavePlaneFile(name, plane); });
    ExpectFailure(core::kBadFileName, [&] { LoadPlaneFile(name); });
    ExpectFailure(core::kBadFileName, [&] { SavePlanePicture(name, ".GRA"); });
    ExpectFailure(core::kBadFileName, [&] { LoadPlanePicture(name, ".GRA"); });
  }
  ExpectFailure(core::kBadFileName, [] { SavePlanePicture("CAT", "/../X"); });
  ExpectFailure(core::kBadFileName, [] { LoadPlanePicture("CAT", "/../X"); });
  EXPECT_EQ(Entries(), std::set<std::string>{"A"});
  EXPECT_TRUE(std::filesystem::is_empty("A"));
  EXPECT_TRUE(display::State().pages[0] == before);
}
