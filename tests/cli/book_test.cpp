// quortel-export's art book and its PNGs of every picture, run as the program in a folder of
// its own: the book's pages counted, and each page, rendered by pdftoppm, sampled at the
// centre of every picture pixel and drawn sharp, none of its pixels a blend of two colours.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "command_run.h"
#include "display/display.h"
#include "exchange/book/picture_page.h"
#include "file_contents.h"
#include "pictures/picture_dir_fixture.h"
#include "pictures/pictures.h"
#include "program/png_pixels.h"

namespace {

namespace fs = std::filesystem;

// Above the image's own resolution: pdftoppm scales an image down by whole source pixels, which
// blurs some device pixels that lie wholly inside one picture pixel.
constexpr int kDpi = 200;

// Each picture a different pattern that changes from pixel to pixel, so a page shifted or
// stretched by one pixel, or the wrong picture, shows.
uint8_t PatternColour(int picture, int x, int y) {
  return static_cast<uint8_t>((x / (picture + 1) + 3 * y + 5 * picture) % 16);
}

class BookTest : public PictureDirTest {
 protected:
  void SetUp() override {
    PictureDirTest::SetUp();
    if (std::system("command -v pdftoppm >/dev/null") != 0)
      GTEST_SKIP() << "pdftoppm is not installed (Debian: poppler-utils)";
    // A saved oldest, C newest: the book's order is C, B, A.
    for (int p = 0; p < 3; ++p) {
      std::array<uint8_t, display::kWidth * display::kHeight> colours{};
      for (int y = 0; y < display::kHeight; ++y)
        for (int x = 0; x < display::kWidth; ++x)
          colours[y * display::kWidth + x] = PatternColour(p, x, y);
      display::PutPageColours(display::State().pages[0], colours);
      pictures::SavePlanePicture(kNames[p], pictures::kPictureExtension);
      // A picture's time is its newest plane file's, as SAVE leaves all four.
      const utimbuf when{1'700'000'000 + p * 86400, 1'700'000'000 + p * 86400};
      for (int k = 0; k < display::kPlaneCount; ++k)
        ASSERT_EQ(utime(pictures::PlaneFileName(kNames[p], k, pictures::kPictureExtension).c_str(),
                        &when),
                  0);
    }
  }

  int Export(const std::string& args) {
    const CommandResult run = RunCommandIn(".", std::string(QUORTEL_EXPORT_BINARY) + " " + args);
    err = run.err;
    return run.status;
  }

  // The book's pages as PNGs, in order.
  std::vector<program_test::PngPixels> Pages(const std::string& pdf) {
    fs::remove_all("pages");
    fs::create_directory("pages");
    EXPECT_EQ(
        RunCommandIn(".", "pdftoppm -r " + std::to_string(kDpi) + " -png " + pdf + " pages/page")
            .status,
        0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("pages")) names.push_back(entry.path());
    std::sort(names.begin(), names.end());
    std::vector<program_test::PngPixels> pages;
    for (const std::string& name : names) pages.push_back(program_test::ReadPngPixels(name));
    return pages;
  }

  // Where the page shows picture `p` wrongly, if anywhere: "x,y".
  static std::string Mismatch(const program_test::PngPixels& page, int p) {
    const exchange::PaperBox box = exchange::PictureBox();
    const double scale = kDpi / 72.0;
    for (int y = 0; y < display::kHeight; ++y)
      for (int x = 0; x < display::kWidth; ++x) {
        const int px = static_cast<int>((box.x + (x + 0.5) * box.width / display::kWidth) * scale);
        const int py =
            static_cast<int>((box.y + (y + 0.5) * box.height / display::kHeight) * scale);
        if (px >= page.width || py >= page.height || page.At(px, py) != PatternColour(p, x, y))
          return std::to_string(x) + "," + std::to_string(y);
      }
    return "";
  }

  // How many device pixels inside the picture are none of the 16 colours: a viewer that
  // smooths the image blends them where two pixels meet.
  static int BlendedPixels(const program_test::PngPixels& page) {
    const exchange::PaperBox box = exchange::PictureBox();
    const double scale = kDpi / 72.0;
    int blended = 0;
    for (int py = static_cast<int>(box.y * scale) + 2; py < (box.y + box.height) * scale - 2; ++py)
      for (int px = static_cast<int>(box.x * scale) + 2; px < (box.x + box.width) * scale - 2; ++px)
        blended += page.At(px, py) < 0;
    return blended;
  }

  static constexpr const char* kNames[] = {"A", "B", "C"};
  std::string err;
};

TEST_F(BookTest, ATitlePageThenEachPictureNewestFirst) {
  struct Case {
    std::string names;
    std::vector<int> pictures;  // on the pages after the title
  };
  for (const Case& c : {Case{"", {2, 1, 0}}, Case{"a C", {2, 0}}}) {
    SCOPED_TRACE(c.names);
    ASSERT_EQ(Export("--book book.pdf --force " + c.names), 0) << err;
    const std::vector<program_test::PngPixels> pages = Pages("book.pdf");
    ASSERT_EQ(pages.size(), c.pictures.size() + 1);
    // The title page holds text on white, and no picture.
    const int inked = pages[0].CountNot(15);
    EXPECT_GT(inked, 0);
    EXPECT_LT(inked, pages[0].width * pages[0].height / 20);
    for (size_t k = 0; k < c.pictures.size(); ++k) {
      EXPECT_EQ(Mismatch(pages[k + 1], c.pictures[k]), "") << "page " << k + 2;
      EXPECT_EQ(BlendedPixels(pages[k + 1]), 0) << "page " << k + 2;
    }
  }
}

TEST_F(BookTest, WhatCannotBeDoneIsRefusedAndNothingWritten) {
  struct Case {
    std::string args;
    std::string message;
  };
  WriteFile("old.pdf", {'o', 'l', 'd'});
  for (const Case& c : {Case{"--book new.pdf NOPE", "no picture NOPE in this folder"},
                        Case{"--book new.pdf A1", "is no picture name"},
                        Case{"--book old.pdf", "old.pdf exists; --force replaces it"}}) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Export(c.args), 1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  EXPECT_FALSE(fs::exists("new.pdf"));
  EXPECT_EQ(FileContents("old.pdf"), "old");
  EXPECT_EQ(Export("--book x.pdf --all out"), 2);
  EXPECT_EQ(Export("--all out A"), 2);
}

TEST_F(BookTest, AllWritesEachPictureAsItsOwnExportWould) {
  for (const std::string scale : {"", "--scale 2 "}) {
    SCOPED_TRACE(scale);
    ASSERT_EQ(Export("--all out --force " + scale), 0) << err;
    for (const char* name : kNames) {
      ASSERT_EQ(Export(scale + "--force " + name + " one.png"), 0) << err;
      EXPECT_EQ(FileContents(fs::path("out") / (std::string(name) + ".png")),
                FileContents("one.png"))
          << name;
    }
  }
}

TEST_F(BookTest, AllNeverWritesThroughALinkNorReplacesUnasked) {
  fs::create_directory("elsewhere");
  fs::create_directory_symlink("elsewhere", "linked");
  EXPECT_EQ(Export("--all linked"), 1);
  EXPECT_NE(err.find("a link is not followed"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_empty("elsewhere"));

  fs::create_directory("out");
  WriteFile("out/B.png", {'o', 'l', 'd'});
  EXPECT_EQ(Export("--all out"), 1);
  EXPECT_FALSE(fs::exists("out/A.png"));  // nothing written when one would be replaced
  EXPECT_EQ(FileContents("out/B.png"), "old");

  fs::remove("out/B.png");
  WriteFile("target.png", {'k', 'e', 'e', 'p'});
  fs::create_symlink("../target.png", "out/B.png");
  EXPECT_EQ(Export("--all out --force"), 1);
  EXPECT_EQ(FileContents("target.png"), "keep");
  EXPECT_TRUE(fs::exists("out/A.png"));
}

}  // namespace
