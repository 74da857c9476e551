// quortel-thumbnail run as a file manager runs it: the preview of a picture's four plane files,
// the same PNG quortel-export writes where a scale fits, and nothing written when it fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "command_run.h"
#include "file_contents.h"
#include "pictures/pictures.h"
#include "program/png_pixels.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Each test starts with one whole picture, CAT, in pics and an empty out folder, so a listing of
// out shows exactly what the program left there. The planes stay in memory beside their files, and
// Colour() works out from them what a preview should show.
class Thumbnail : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "pics");
    fs::create_directories(dir / "out");
    WritePicture("pics/CAT");
  }

  int Run(const std::string& binary, const std::string& args) {
    CommandResult run = RunCommandIn(dir, binary + " " + args);
    err = std::move(run.err);
    return run.status;
  }
  int Thumb(const std::string& args) { return Run(QUORTEL_THUMBNAIL_BINARY, args); }

  // Replaces whatever the file held. The stream is a temporary, closed at the end of the
  // statement, so the bytes are on file before a program is started to read them.
  void Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(const std::string& name) const { return FileContents(dir / name); }

  // A picture of random pixels.
  void WritePicture(const std::string& base) {
    // The fixed seed gives the same picture at each call, so a test can damage the files and write
    // them anew.
    std::mt19937 random(7);
    for (int k = 0; k < 4; ++k) {
      planes[k].assign(pictures::kLongestData, 0);
      for (uint8_t& b : planes[k]) b = static_cast<uint8_t>(random());
      Write(base + std::to_string(k) + ".GRA", pictures::PlaneFileBytes(planes[k]));
    }
  }
  // Plane k holds bit k of the colour. A row is 40 bytes, with the leftmost pixel in the top bit:
  // for x = 10, y = 2 that is byte 81, shifted right by 5.
  int Colour(int x, int y) const {
    int colour = 0;
    for (int k = 0; k < 4; ++k) colour |= ((planes[k][y * 40 + x / 8] >> (7 - x % 8)) & 1) << k;
    return colour;
  }

  // The order of a directory listing is not specified, so the callers compare against one name at
  // most.
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / folder))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // Comes before dir, which is initialised from its path.
  ScopedTempFolder folder_{"quortel-thumbnail"};
  const fs::path dir = folder_.Path();
  Bytes planes[4];
  std::string err;
};

TEST_F(Thumbnail, ASizeOf320OrMoreIsExportsPngAtTheLargestScaleThatFits) {
  struct Case {
    int size;
    int scale;
  };
  // The scale is the size divided by 320, rounded down: 639 still gives 1 and 1024 gives 3. For
  // 5000 the division gives 15, but the scale expected is 10.
  for (const Case c : {Case{320, 1}, Case{639, 1}, Case{640, 2}, Case{1024, 3}, Case{5000, 10}}) {
    SCOPED_TRACE(c.size);
    // Export runs inside pics and is given the picture's name, while the thumbnailer gets the path
    // of one plane file. Its output lands one folder up, away from out, and is still there at the
    // next size, hence --force.
    ASSERT_EQ(RunCommandIn(dir / "pics", std::string(QUORTEL_EXPORT_BINARY) + " --force --scale " +
                                             std::to_string(c.scale) + " cat ../export.png")
                  .status,
              0);
    ASSERT_EQ(Thumb("-s " + std::to_string(c.size) + " pics/CAT0.GRA out/thumb.png"), 0) << err;
    // Compares the files byte for byte, not just their pixels.
    EXPECT_EQ(Read("out/thumb.png"), Read("export.png"));
  }
}

TEST_F(Thumbnail, BelowThatTheSameDrawingFitsTheSize) {
  for (const int size : {256, 128, 100, 4}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(Thumb("-s " + std::to_string(size) + " pics/CAT0.GRA out/thumb.png"), 0) << err;
    const program_test::PngPixels png =
        program_test::ReadPngPixels((dir / "out/thumb.png").string());
    ASSERT_EQ(png.width, size);
    // The preview is 4:3 though the picture is 320 by 200, so the two directions scale
    // differently. At size 4 the height is 3: column 1 has its centre at 3 * 320 / 8 = 120, and
    // row 0 at 200 / 6, rounded down to 33.
    ASSERT_EQ(png.height, size * 3 / 4);
    // Each preview pixel shows the picture pixel under its centre.
    for (int y = 0; y < png.height; ++y)
      for (int x = 0; x < png.width; ++x)
        ASSERT_EQ(png.At(x, y),
                  Colour((2 * x + 1) * 320 / (2 * size), (2 * y + 1) * 200 / (2 * png.height)))
            << x << "," << y;
  }
}

// An intro picture's files too, which the picture type takes by their first bytes.
TEST_F(Thumbnail, AnyPlaneFileStandsForTheWholePicture) {
  ASSERT_EQ(Thumb("-s 128 pics/CAT0.GRA out/zero.png"), 0) << err;
  // The preview made from plane 0 is the measure for the other inputs.
  const std::string zero = Read("out/zero.png");
  for (int k = 0; k < 4; ++k)
    fs::copy_file(dir / ("pics/CAT" + std::to_string(k) + ".GRA"),
                  dir / ("pics/INTRO" + std::to_string(k) + ".ART"));
  // Another plane, an absolute path and the other file ending. The INTRO files are copies of
  // CAT's, so their preview must be the same too.
  for (const std::string& input : {std::string("pics/CAT3.GRA"), (dir / "pics/CAT1.GRA").string(),
                                   std::string("pics/INTRO0.ART")}) {
    SCOPED_TRACE(input);
    // The quotes keep each path one word for the shell.
    ASSERT_EQ(Thumb("-s 128 '" + input + "' '" + (dir / "out/other.png").string() + "'"), 0) << err;
    EXPECT_EQ(Read("out/other.png"), zero);
  }
}

// Like every output of the programs: a plain file is replaced whole, anything else at the
// output's name (here a planted link) is refused and never written through.
TEST_F(Thumbnail, ReplacesAPlainOutputAndRefusesALink) {
  // Two bytes rather than none, since an empty output is treated differently, as a later test
  // shows.
  Write("out/thumb.png", {9, 9});
  ASSERT_EQ(Thumb("-s 128 pics/CAT0.GRA out/thumb.png"), 0) << err;
  EXPECT_EQ(program_test::ReadPngPixels((dir / "out/thumb.png").string()).width, 128);

  Write("elsewhere.png", {1, 2, 3});
  // The name has to be free before a link can be made there.
  fs::remove(dir / "out/thumb.png");
  fs::create_symlink(dir / "elsewhere.png", dir / "out/thumb.png");
  EXPECT_EQ(Thumb("-s 128 pics/CAT0.GRA out/thumb.png"), 1);
  EXPECT_NE(err.find("not a plain file"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_symlink(dir / "out/thumb.png"));
  EXPECT_EQ(Read("elsewhere.png"), std::string("\1\2\3"));
  // No temporary file may stay behind after the refusal either.
  EXPECT_EQ(Names("out"), std::vector<std::string>{"thumb.png"});
}

// Xfce's tumbler makes the output empty and reads it back through the descriptor it holds.
TEST_F(Thumbnail, AnEmptyOutputIsWrittenInPlaceForWhoHoldsItOpen) {
  ASSERT_EQ(Thumb("-s 128 pics/CAT0.GRA out/renamed.png"), 0) << err;
  Write("out/held.png", {});
  // Opened before the run, so it stays tied to this very file. Had the program put a new file in
  // its place, this handle would still read the old, empty one.
  std::FILE* held = std::fopen((dir / "out/held.png").c_str(), "rb");
  ASSERT_NE(held, nullptr);
  ASSERT_EQ(Thumb("-s 128 pics/CAT0.GRA out/held.png"), 0) << err;
  std::string through;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, held)) > 0;) through.append(buffer, n);
  std::fclose(held);
  EXPECT_EQ(through, Read("out/held.png"));
  EXPECT_EQ(program_test::ReadPngPixels((dir / "out/held.png").string()).colours,
            program_test::ReadPngPixels((dir / "out/renamed.png").string()).colours);
  EXPECT_EQ(program_test::ReadPngPixels((dir / "out/held.png").string()).width, 128);
}

TEST_F(Thumbnail, ADamagedOrIncompleteSetWritesNothing) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* input;
    const char* says = "";
  };
  // Leaves a single file in pics, under `name`. Given CAT0.GRA, the rename changes nothing and
  // just the other three planes go.
  const auto onlyPlaneZeroAs = [&](const char* name) {
    fs::rename(dir / "pics/CAT0.GRA", dir / "pics" / name);
    for (const char* other : {"pics/CAT1.GRA", "pics/CAT2.GRA", "pics/CAT3.GRA"})
      fs::remove(dir / other);
  };
  const Case cases[] = {
      {"a plane missing", [&] { fs::remove(dir / "pics/CAT3.GRA"); }, "pics/CAT0.GRA",
       "pics/CAT0.GRA: CAT3.GRA is not beside it: a picture is read from its four files "
       "CAT0.GRA ... CAT3.GRA in one folder"},
      {"one plane alone", [&] { onlyPlaneZeroAs("CAT0.GRA"); }, "pics/CAT0.GRA",
       "CAT1.GRA is not beside it"},
      // As GNOME's sandbox shows it the one file clicked.
      {"one file under a name of its own",
       [&] { onlyPlaneZeroAs("gnome-desktop-file-to-thumbnail.GRA"); },
       "pics/gnome-desktop-file-to-thumbnail.GRA",
       "pics/gnome-desktop-file-to-thumbnail.GRA: not named as a picture's file: a picture is "
       "read from its four files NAME0.GRA ... NAME3.GRA (or NAME0.ART ... NAME3.ART) in one "
       "folder"},
      {"a bad first byte",
       [&] {
         Bytes file = pictures::PlaneFileBytes(planes[2]);
         // Only this byte changes; the file keeps its length and the rest of its data. The damaged
         // plane is not the one named on the command line, so all four have to be checked.
         file[0] = 0xFE;
         Write("pics/CAT2.GRA", file);
       },
       "pics/CAT0.GRA"},
      {"data shorter than the header says",
       [&] {
         Bytes file = pictures::PlaneFileBytes(planes[1]);
         file.pop_back();
         Write("pics/CAT1.GRA", file);
       },
       "pics/CAT1.GRA"},
      {"a directory for a plane",
       [&] {
         fs::remove(dir / "pics/CAT0.GRA");
         // A directory cannot take the name while the file has it, hence the removal first.
         fs::create_directory(dir / "pics/CAT0.GRA");
       },
       "pics/CAT2.GRA"},
      {"a file that is no plane file", [] {}, "pics/notes.txt"},
      {"lower case, which LOAD cannot read", [] {}, "pics/cat0.gra"},
      {"a folder that is not there", [] {}, "gone/CAT0.GRA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewriting the planes would not undo a rename or a directory in a plane's place, so the
    // folder is built afresh for each case.
    fs::remove_all(dir / "pics");
    fs::create_directories(dir / "pics");
    WritePicture("pics/CAT");
    c.damage();
    // Each case runs twice, to a new name and over this file: the first must create nothing, the
    // second must leave the old bytes alone.
    Write("out/old.png", {9, 9});
    EXPECT_EQ(Thumb(std::string("-s 256 ") + c.input + " out/new.png"), 1);
    EXPECT_TRUE(err.starts_with("quortel-thumbnail: ")) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(Thumb(std::string("-s 256 ") + c.input + " out/old.png"), 1);
    EXPECT_EQ(Names("out"), std::vector<std::string>{"old.png"});
    // \11 is octal for 9, the byte written above.
    EXPECT_EQ(Read("out/old.png"), std::string("\11\11"));
  }
  // Nor into a folder that is not there.
  WritePicture("pics/CAT");
  // The picture is whole again, so the missing output folder is the only cause of failure.
  EXPECT_EQ(Thumb("-s 256 pics/CAT0.GRA nowhere/new.png"), 1);
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST_F(Thumbnail, AWrongCommandLineGetsTheUsage) {
  // Size 3 is refused here, while 4 is drawn in an earlier test.
  for (const char* args :
       {"", "pics/CAT0.GRA out/a.png", "-s 3 pics/CAT0.GRA out/a.png",
        "-s x pics/CAT0.GRA out/a.png", "-s", "-s 128 pics/CAT0.GRA",
        "-s 128 pics/CAT0.GRA out/a.png extra", "-q -s 128 pics/CAT0.GRA out/a.png"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Thumb(args), 2);
    EXPECT_NE(err.find("usage: quortel-thumbnail"), std::string::npos);
  }
  EXPECT_TRUE(Names("out").empty());
}

}  // namespace
