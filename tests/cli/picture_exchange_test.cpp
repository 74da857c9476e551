// quortel-export and quortel-import, run as programs in a folder of their own.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

// Each test gets its own empty folder, and the helpers take names relative to it. The programs are
// judged from outside: by exit status, error text and the files they leave.
class PictureExchange : public testing::Test {
 protected:
  // Runs a program in the folder; its exit status, with its standard error kept in `err`.
  int Run(const char* binary, const std::string& args) {
    CommandResult run = RunCommandIn(dir, std::string(binary) + " " + args);
    err = std::move(run.err);
    return run.status;
  }
  int Export(const std::string& args) { return Run(QUORTEL_EXPORT_BINARY, args); }
  int Import(const std::string& args) { return Run(QUORTEL_IMPORT_BINARY, args); }

  std::string Read(const std::string& name) const { return FileContents(dir / name); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }

  // A picture of random pixels: its four plane files' data.
  std::vector<Bytes> WritePicture(const std::string& name, unsigned seed) const {
    // The seed fixes the pixels, so a test repeats exactly, and different seeds give CAT and DOG
    // different pictures.
    std::mt19937 random(seed);
    std::vector<Bytes> planes(4, Bytes(pictures::kLongestData));
    for (int k = 0; k < 4; ++k) {
      for (uint8_t& b : planes[k]) b = static_cast<uint8_t>(random());
      const Bytes file = pictures::PlaneFileBytes(planes[k]);
      Write(name + std::to_string(k) + ".GRA", std::string(file.begin(), file.end()));
    }
    return planes;
  }

  // A picture's colours from its plane files as they are on disk.
  std::vector<int> PictureColours(const std::string& name) const {
    std::vector<std::string> files;
    for (int k = 0; k < 4; ++k) files.push_back(Read(name + std::to_string(k) + ".GRA"));
    std::vector<int> colours;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        int colour = 0;
        for (int k = 0; k < 4; ++k) {
          // Skips the 7 header bytes, then 40 bytes a row. Pixel (10, 2) is in byte 7 + 80 + 1 =
          // 88, at bit 7 - 2 = 5. A file that is too short makes at() throw, which fails the test.
          const auto byte = static_cast<uint8_t>(files[k].at(7 + y * 40 + x / 8));
          // Plane k supplies bit k of the colour, so bits set in planes 0 and 2 make colour 5.
          colour |= ((byte >> (7 - x % 8)) & 1) << k;
        }
        colours.push_back(colour);
      }
    return colours;
  }

  // A PNG with straight alpha, from 0xAARRGGBB pixels row by row.
  void WritePng(const std::string& name, int width, int height,
                const std::vector<uint32_t>& argb) const {
    Bytes rgba;
    for (const uint32_t p : argb)
      for (const int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<uint8_t>(p >> shift));
    png_image image{};
    // libpng's simplified interface needs the structure zeroed and its version set before use.
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // The zero after the pixel data is the row stride, which tells libpng that rows are packed
    // without gaps. A failed ASSERT here returns only from this helper, not from the test that
    // called it.
    ASSERT_TRUE(png_image_write_to_file(&image, (dir / name).c_str(), 0, rgba.data(), 0, nullptr));
  }

  // Every file in the folder with its bytes.
  std::map<std::string, std::string> Files() const {
    // Maps names to contents, so comparing two of them finds changed bytes as well as files added
    // or removed.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      files[name] = Read(name);
    }
    return files;
  }

  ScopedTempFolder folder_{"quortel-exchange"};
  // Must stay below folder_, whose path it copies at construction.
  const fs::path dir = folder_.Path();
  std::string err;
};

uint32_t Palette(int colour) { return machine::kPaletteArgb[colour]; }

TEST_F(PictureExchange, ExportShowsThePixelsAndImportGivesTheSameFilesBack) {
  WritePicture("CAT", 1);
  const std::vector<int> picture = PictureColours("CAT");
  // All four files in one string, headers included, so the comparison after import is byte for
  // byte.
  const std::string cat = Read("CAT0.GRA") + Read("CAT1.GRA") + Read("CAT2.GRA") + Read("CAT3.GRA");
  struct Case {
    const char* args;
    const char* png;
    int scale;  // 0: the page as stored
  };
  // Lower case names the upper-case picture; the PNG is named for the picture.
  for (const Case& c : {Case{"cat", "CAT.png", 0}, Case{"--scale 1 cat one.png", "one.png", 1},
                        Case{"--scale 3 CAT three.png", "three.png", 3}}) {
    SCOPED_TRACE(c.args);
    ASSERT_EQ(Export(c.args), 0) << err;
    const std::string bytes = Read(c.png);
    // Guards the two fixed offsets below. The signature takes 8 bytes, the header chunk's length
    // and type 8, and width and height 8, which puts the bit depth at 24 and the colour type at
    // 25.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], 4);  // bit depth
    EXPECT_EQ(bytes[25], 3);  // indexed colour
    const program_test::PngPixels png = program_test::ReadPngPixels((dir / c.png).string());
    const int n = c.scale;
    ASSERT_EQ(png.width, n ? 320 * n : 320);
    ASSERT_EQ(png.height, n ? 240 * n : 200);
    // Each picture pixel n wide and 1.2n tall: a PNG row shows the picture row under its centre.
    for (int y = 0; y < png.height; ++y)
      for (int x = 0; x < png.width; ++x) {
        // At scale 1 the 200 rows become 240, six for every five: PNG row 5 has its centre at 5.5,
        // and 5.5 / 1.2 = 4.58 gives picture row 4. Without the half, the row's top edge would
        // decide instead of its centre.
        const int px = n ? x / n : x, py = n ? static_cast<int>((y + 0.5) / (1.2 * n)) : y;
        ASSERT_EQ(png.At(x, y), picture[py * 320 + px]) << x << "," << y;
      }

    // From the second round on, DOG is already there, so --force is needed. The lower-case name
    // must again end up as upper-case files.
    ASSERT_EQ(Import(std::string("--force ") + c.png + " dog"), 0) << err;
    EXPECT_EQ(Read("DOG0.GRA") + Read("DOG1.GRA") + Read("DOG2.GRA") + Read("DOG3.GRA"), cat);
  }
}

TEST_F(PictureExchange, APngOfThePalettesColoursImportsExactly) {
  std::vector<uint32_t> argb;
  std::vector<int> expected;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // Runs of three pixels do not line up with the eight in a byte, and each row starts 7
      // colours further on, so swapped bits, bytes or rows would show. All sixteen colours occur.
      expected.push_back((x / 3 + y * 7) % 16);
      argb.push_back(Palette(expected.back()));
    }
  WritePng("page.png", 320, 200, argb);
  ASSERT_EQ(Import("page.png PAGE"), 0) << err;
  for (int k = 0; k < 4; ++k) {
    const std::string file = Read("PAGE" + std::to_string(k) + ".GRA");
    ASSERT_EQ(file.size(), 8007u);
    EXPECT_EQ(file.substr(0, 7), std::string("\xFD\x00\xA0\x00\x00\x40\x1F", 7));
  }
  // Read back from the files and compared with the chosen numbers, so exact palette colours must
  // keep their index.
  EXPECT_EQ(PictureColours("PAGE"), expected);
}

TEST_F(PictureExchange, OtherColoursTakeTheNearestOfThePalette) {
  struct Case {
    uint32_t argb;
    int colour;
  };
  // The last case has all colour bytes zero, so ignoring alpha would give black, 0. The expected
  // 15 shows that transparency is resolved before the nearest colour is sought.
  const std::vector<Case> cases = {
      {0xFF808080, 7},  {0xFF7F7F7F, 8},  // either side of the middle between the greys
      {0xFFFF0000, 4},  {0xFF00FF00, 2},  {0xFFFF8000, 6},  {0xFF1010F0, 1},
      {0xFFFAFA5A, 14}, {0xFF50FFFA, 11}, {0x00000000, 15},  // transparent shows white
  };
  // A band 20 pixels wide for each case.
  std::vector<uint32_t> argb;
  // There are sixteen bands for nine cases, so the list starts over at x = 180 and the first seven
  // cases appear twice.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) argb.push_back(cases[x / 20 % cases.size()].argb);
  WritePng("colours.png", 320, 200, argb);
  ASSERT_EQ(Import("colours.png COLOURS"), 0) << err;
  const std::vector<int> colours = PictureColours("COLOURS");
  for (int i = 0; i < 320 * 200; ++i) {
    // Evaluated from left to right: i % 320 is the column, / 20 the band, and the last remainder
    // the case.
    const Case& c = cases[i % 320 / 20 % cases.size()];
    ASSERT_EQ(colours[i], c.colour) << std::hex << c.argb;
  }
}

TEST_F(PictureExchange, OtherSizesAreFittedIntoTheScreenOnWhite) {
  struct Case {
    const char* what;
    int width, height;
    std::function<uint32_t(int, int)> pixel;
    std::function<int(int, int)> expected;  // at a page pixel
  };
  // Page pixels are 1.2 times as tall as wide. The square gets 240 columns, leaving (320 - 240) /
  // 2 = 40 white on either side. The wide one needs 320 / 2 / 1.2 = 133 rows, from 33 to 165. In
  // the checks each page pixel covers one black and one white column in every row it touches,
  // which averages to a grey; picking a single pixel would give 0 or 15.
  const std::vector<Case> cases = {
      // 4:3 fills the page: blocks 80 wide, and rows 67, 66 and 67 tall.
      {"four by three", 4, 3, [](int x, int y) { return Palette(x + 4 * y); },
       [](int x, int y) {
         return x / 80 + 4 * (y < 67 ? 0 : y < 133 ? 1 : 2);
       }},
      // A square shows square: 200 rows are 240 columns on a 4:3 screen.
      {"square", 30, 30, [](int, int) { return Palette(4); },
       [](int x, int) { return x >= 40 && x < 280 ? 4 : 15; }},
      // Twice as wide as tall: 320 columns are 133 rows.
      {"wide", 64, 32, [](int, int) { return Palette(2); },
       [](int, int y) { return y >= 33 && y < 166 ? 2 : 15; }},
      // Shrunk by averaging what each pixel covers, not by picking one of them.
      {"fine checks", 640, 480, [](int x, int y) { return Palette((x + y) % 2 ? 15 : 0); },
       [](int, int) { return 7; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> argb;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) argb.push_back(c.pixel(x, y));
    WritePng("in.png", c.width, c.height, argb);
    // Every case writes the same picture, so from the second on it has to be replaced.
    ASSERT_EQ(Import("--force in.png FIT"), 0) << err;
    const std::vector<int> colours = PictureColours("FIT");
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        ASSERT_EQ(colours[y * 320 + x], c.expected(x, y)) << x << "," << y;
  }
}

TEST_F(PictureExchange, BadInputIsRefusedWithItsReasonAndWritesNothing) {
  WritePicture("CAT", 2);
  WritePicture("HALF", 3);
  // Only the last plane is missing, so an exporter that looked at just the first would not notice.
  fs::remove(dir / "HALF3.GRA");
  WritePicture("CUT", 4);
  Write("CUT2.GRA", Read("CUT2.GRA").substr(0, 5000));
  WritePng("page.png", 4, 3, std::vector<uint32_t>(12, Palette(9)));
  // 40 bytes keep the signature and the whole header chunk, 33 bytes together, and break off in
  // the next chunk. That makes it a damaged PNG, unlike notes.png, which has no signature at all.
  Write("cut.png", Read("page.png").substr(0, 40));
  Write("notes.png", "a shopping list, not a picture\n");

  struct Case {
    bool exporting;
    const char* args;
    const char* message;
  };
  for (const Case& c : {
           Case{true, "NOPE", "cannot read the picture NOPE: NOPE0.GRA: File not found"},
           Case{true, "HALF", "HALF3.GRA: File not found"},
           Case{true, "CUT", "CUT2.GRA: Bad file mode"},
           Case{true, "CAT12345", "\"CAT12345\" is no picture name"},
           Case{true, "C4T", "\"C4T\" is no picture name"},
           Case{true, "''", "\"\" is no picture name"},
           Case{true, "CAT page.png", "page.png exists; --force replaces it"},
           Case{false, "notes.png X", "notes.png: not a PNG file"},
           Case{false, "cut.png X", "cut.png: damaged PNG file"},
           Case{false, "gone.png X", "gone.png: No such file or directory"},
           Case{false, "page.png 'A B'", "\"A B\" is no picture name"},
           Case{false, "page.png cat", "CAT0.GRA exists; --force replaces the picture CAT"},
       }) {
    SCOPED_TRACE(c.args);
    // Taken anew for each case, contents included, so a refused command that touched an existing
    // file would be pinned to its own case.
    const auto before = Files();
    EXPECT_EQ(c.exporting ? Export(c.args) : Import(c.args), 1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(Files(), before);
  }
}

// Status 2 and the usage text mark a wrong command line, against 1 for input that is refused. 0
// and 11 lie just outside the scales accepted, and --scale at the end lacks its value.
TEST_F(PictureExchange, UsageErrorsShowTheUsage) {
  struct Case {
    const char* binary;
    const char* args;
  };
  for (const Case& c :
       {Case{QUORTEL_EXPORT_BINARY, ""}, Case{QUORTEL_EXPORT_BINARY, "--scale 0 CAT"},
        Case{QUORTEL_EXPORT_BINARY, "--scale 11 CAT"}, Case{QUORTEL_EXPORT_BINARY, "--scale x CAT"},
        Case{QUORTEL_EXPORT_BINARY, "CAT --scale"}, Case{QUORTEL_EXPORT_BINARY, "CAT a.png b.png"},
        Case{QUORTEL_EXPORT_BINARY, "--loud CAT"}, Case{QUORTEL_IMPORT_BINARY, ""},
        Case{QUORTEL_IMPORT_BINARY, "in.png"}, Case{QUORTEL_IMPORT_BINARY, "in.png A B"},
        Case{QUORTEL_IMPORT_BINARY, "--scale 2 in.png A"}}) {
    SCOPED_TRACE(std::string(c.binary) + " " + c.args);
    EXPECT_EQ(Run(c.binary, c.args), 2);
    // The usage line must name the program by its file name, without the folder it was started
    // from.
    EXPECT_NE(err.find("usage: " + fs::path(c.binary).filename().string() + " "),
              std::string::npos);
  }
}

// Exports CAT over an unrelated PNG, then imports that PNG over DOG, so DOG must end up equal to
// CAT. The nine files at the end are four planes for each picture and out.png.
TEST_F(PictureExchange, ForceReplacesWhatIsThere) {
  WritePicture("CAT", 5);
  WritePicture("DOG", 6);
  WritePng("out.png", 4, 3, std::vector<uint32_t>(12, Palette(9)));
  ASSERT_EQ(Export("--force CAT out.png"), 0) << err;
  EXPECT_EQ(program_test::ReadPngPixels((dir / "out.png").string()).colours, PictureColours("CAT"));
  // The option also works after the file names.
  ASSERT_EQ(Import("out.png DOG --force"), 0) << err;
  EXPECT_EQ(PictureColours("DOG"), PictureColours("CAT"));
  // Nothing is left beside the files that were replaced.
  EXPECT_EQ(Files().size(), 9u);
}

}  // namespace
