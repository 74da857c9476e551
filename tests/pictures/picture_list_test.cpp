// The folder's pictures as the chooser lists them, and a picture's planes read apart from
// the pages.
#include "pictures/picture_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/failure.h"
#include "machine/machine.h"
#include "picture_dir_fixture.h"
#include "pictures/pictures.h"

namespace {

using machine::ListedPicture;

class PictureListTest : public PictureDirTest {
 protected:
  // A plane file written with its modification time at `seconds`.
  void WriteAt(const std::string& name, int64_t seconds, const Bytes& data = Bytes(8000)) {
    WriteFile(name, PlaneFile(static_cast<uint16_t>(data.size()), data));
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
  }
  static constexpr int64_t kMicro = 1'000'000;
};

TEST_F(PictureListTest, NewestFirstByTheNewestOfItsFiles) {
  for (int k = 0; k < 4; ++k) WriteAt("CAT" + std::to_string(k) + ".GRA", 1000);
  // One plane file is enough to be listed; the newest of a picture's files gives its time.
  WriteAt("DOG2.GRA", 3000);
  WriteAt("DOG0.GRA", 500);
  WriteAt("EMU0.GRA", 2000);
  WriteAt("ANT0.GRA", 2000);
  // None of these is a picture: another extension, a lower-case or too long name, a digit
  // that is no plane, a folder of a picture file's name, a hidden temporary.
  WriteAt("BEE0.ART", 9000);
  WriteAt("bee0.GRA", 9000);
  WriteAt("ABCDEFGH0.GRA", 9000);
  WriteAt("BEE4.GRA", 9000);
  WriteAt(".CAT0.GRA.tmp", 9000);
  std::filesystem::create_directory("OWL0.GRA");
  const std::vector<ListedPicture> expected = {{"DOG", 3000 * kMicro},
                                               {"ANT", 2000 * kMicro},
                                               {"EMU", 2000 * kMicro},
                                               {"CAT", 1000 * kMicro}};
  EXPECT_EQ(pictures::ListPictures(), expected);
}

TEST_F(PictureListTest, AnEmptyFolderListsNothing) {
  EXPECT_TRUE(pictures::ListPictures().empty());
}

TEST_F(PictureListTest, TheHostsOwnListerIsAskedAndSorted) {
  WriteAt("CAT0.GRA", 1000);
  host->Pictures().SetLister([] {
    return std::vector<ListedPicture>{{"OLD", 1}, {"NEW", 5}, {"MID", 3}};
  });
  const std::vector<ListedPicture> expected = {{"NEW", 5}, {"MID", 3}, {"OLD", 1}};
  EXPECT_EQ(pictures::ListPictures(), expected);
  host->Pictures().SetLister(nullptr);
  EXPECT_EQ(pictures::ListPictures().front().name, "CAT");
}

TEST_F(PictureListTest, ReadsThePlanesWithoutTouchingAPage) {
  for (int k = 0; k < 4; ++k)
    WriteAt("CAT" + std::to_string(k) + ".GRA", 1000, RandomBytes(8000, k));
  // A short plane leaves the rest of its plane 0.
  WriteAt("CAT3.GRA", 1000, Bytes(10, 0xAB));
  FillPage0(7);
  const display::Page before = display::State().pages[0];
  const pictures::PicturePlanes planes = pictures::ReadPicturePlanes("CAT");
  for (int k = 0; k < 3; ++k) {
    const Bytes expected = RandomBytes(8000, k);
    EXPECT_TRUE(std::equal(planes[k].begin(), planes[k].end(), expected.begin())) << k;
  }
  EXPECT_EQ(planes[3][9], 0xAB);
  EXPECT_EQ(planes[3][10], 0);
  EXPECT_TRUE(display::State().pages[0] == before);
}

TEST_F(PictureListTest, AnUnreadablePictureFailsWithItsFileError) {
  WriteAt("CAT0.GRA", 1000);
  WriteFile("BAD0.GRA", Bytes{1, 2, 3});
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"CAT", core::kFileNotFound},  // CAT1.GRA is missing
      {"BAD", core::kBadFileMode},   // too short for a header
      {"../CAT", core::kBadFileName},
  };
  for (const auto& c : cases) {
    try {
      pictures::ReadPicturePlanes(c.name);
      ADD_FAILURE() << c.name << " was read";
    } catch (const core::Failure& failure) {
      EXPECT_EQ(failure.code(), c.code) << c.name;
    }
  }
}

}  // namespace
