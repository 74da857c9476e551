// Which picture a single plane file's path stands for.
#include "pictures/picture_of_file.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureOfPlaneFile, ThePictureAndItsFolder) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  // A bare file name gives the folder ".", and a file in the root keeps "/". ABCDEFG plus its
  // plane digit makes eight characters, the longest stem accepted here.
  const Case cases[] = {
      {"CAT0.GRA", ".", "CAT"},
      {"CAT3.GRA", ".", "CAT"},
      {"/home/kid/Pictures/Quortel Paint/ROSE2.GRA", "/home/kid/Pictures/Quortel Paint", "ROSE"},
      {"/CAT1.GRA", "/", "CAT"},
      {"sub/dir/@?AZ0.GRA", "sub/dir", "@?AZ"},
      {"x/ABCDEFG0.GRA", "x", "ABCDEFG"},
      {"odd.0.GRA/A0.GRA", "odd.0.GRA", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto picture = pictures::PictureOfPlaneFile(c.path);
    // The lines below dereference the result, so an empty one must end the test here.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->folder, c.folder);
    EXPECT_EQ(picture->name, c.name);
  }
}

TEST(PictureOfPlaneFile, NoPictureHasThePath) {
  // Near misses: CAT4 has a digit past plane 3, CAT00 would leave a digit in the name CAT0, and [
  // directly follows Z in ASCII.
  for (const char* path : {"", "0.GRA", "/0.GRA", "CAT4.GRA", "CAT.GRA", "CATX.GRA", "cat0.gra",
                           "cat0.GRA", "CAT0.gra", "CAT0.ART", "ABCDEFGH0.GRA", "CA T0.GRA",
                           "C[T0.GRA", "CAT0.GRA/", "dir/", "CAT00.GRA", "CAT0.GRA.png"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(pictures::PictureOfPlaneFile(path));
  }
}

}  // namespace
