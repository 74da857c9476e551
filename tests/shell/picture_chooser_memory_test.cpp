// The chooser's small copies: made once, made again when a picture's files change, let go
// when it leaves the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "pictures/picture_dir_fixture.h"
#include "shell/page_roles.h"
#include "shell/picture_chooser.h"

namespace {

class ChooserMemoryTest : public PictureDirTest {
 protected:
  // A picture all in one colour, its files at `seconds`.
  void WritePicture(const std::string& name, int colour, int64_t seconds) {
    for (int k = 0; k < 4; ++k) {
      const std::string file = name + std::to_string(k) + ".GRA";
      WriteFile(file, PlaneFile(8000, Bytes(8000, (colour >> k) & 1 ? 0xFF : 0)));
      const timespec times[2] = {{seconds, 0}, {seconds, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
  }
  // The first page drawn afresh from the folder as it is now; the colour in the middle of
  // cell 0's small picture.
  static int FirstCell() {
    shell::DrawChooserPage(shell::ChooserList(), 0);
    const shell::ButtonBox box = shell::ChooserPictureBox(0);
    return display::GetPixel((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
  }
};

TEST_F(ChooserMemoryTest, ReadsAPictureAgainOnlyWhenItsFilesChange) {
  WritePicture("CAT", 4, 1000);
  WritePicture("DOG", 2, 900);
  EXPECT_EQ(FirstCell(), 4);
  EXPECT_EQ(shell::Chooser().picturesRead, 2);
  EXPECT_EQ(FirstCell(), 4);
  EXPECT_EQ(shell::Chooser().picturesRead, 2);
  // Saved again in another colour: read again, the other one not.
  WritePicture("CAT", 12, 2000);
  EXPECT_EQ(FirstCell(), 12);
  EXPECT_EQ(shell::Chooser().picturesRead, 3);
  // Gone from the folder: its small copy is let go, and DOG comes first.
  for (int k = 0; k < 4; ++k)
    ASSERT_EQ(std::remove(("CAT" + std::to_string(k) + ".GRA").c_str()), 0);
  EXPECT_EQ(FirstCell(), 2);
  EXPECT_EQ(shell::Chooser().reduced.size(), 1u);
  EXPECT_EQ(shell::Chooser().reduced.count("DOG"), 1u);
}

}  // namespace
