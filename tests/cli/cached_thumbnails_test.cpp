// The previews quortel-import (like a SAVE in the window) leaves in the desktop's thumbnail
// cache: where a file manager looks them up, what they hold, and that nothing about them can
// make the picture fail or write anywhere else.
#include "exchange/png/cached_thumbnails.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "command_run.h"
#include "core/md5.h"
#include "file_contents.h"
#include "pictures/pictures.h"
#include "program/png_pixels.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(Md5, DigestsOfRfc1321sSuite) {
  const std::map<std::string, std::string> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // The thumbnail standard's own example.
      {"file:///home/jens/photos/me.png", "c6ee772d9e49320e97ec29a7eb5b1697"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(core::Md5Hex(text), digest) << text;
  // 55 and 56 bytes: the padding fits the last block, or needs one more.
  EXPECT_EQ(core::Md5Hex(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
  EXPECT_EQ(core::Md5Hex(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
  // The message fills a 64-byte block by itself, so the padding takes a second block of its own.
  // At 55 bytes the marker byte and the 8-byte length still fit (55 + 1 + 8 = 64); at 56 they come
  // to 65.
  EXPECT_EQ(core::Md5Hex(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
}

TEST(ThumbnailCache, FolderAndUriAsFileManagersMakeThem) {
  EXPECT_EQ(exchange::ThumbnailFolder("/x/cache", "/home/ann"), "/x/cache/thumbnails");
  // A relative cache home is ignored, as the XDG base directory rules ask, so it falls back to the
  // home folder just as an empty or unset one does.
  EXPECT_EQ(exchange::ThumbnailFolder("relative", "/home/ann"), "/home/ann/.cache/thumbnails");
  EXPECT_EQ(exchange::ThumbnailFolder("", "/home/ann"), "/home/ann/.cache/thumbnails");
  EXPECT_EQ(exchange::ThumbnailFolder(nullptr, "/home/ann"), "/home/ann/.cache/thumbnails");
  // With neither variable usable there is no folder at all, rather than a path that would depend
  // on the current directory.
  EXPECT_EQ(exchange::ThumbnailFolder(nullptr, nullptr), std::nullopt);
  EXPECT_EQ(exchange::ThumbnailFolder(nullptr, ""), std::nullopt);

  EXPECT_EQ(exchange::FileUri("/home/ann/Pictures/CAT0.GRA"), "file:///home/ann/Pictures/CAT0.GRA");
  // Escapes use upper-case hex digits, and the slashes between folders stay as they are. The exact
  // spelling matters because the URI is hashed into the thumbnail's name: one character escaped
  // differently gives another file name.
  EXPECT_EQ(exchange::FileUri("/a b/100%/#?[]\"\\;<>^`{|}"),
            "file:///a%20b/100%25/%23%3F%5B%5D%22%5C%3B%3C%3E%5E%60%7B%7C%7D");
  EXPECT_EQ(exchange::FileUri("/-._~!$&'()*+,=:@"), "file:///-._~!$&'()*+,=:@");
  // Outside ASCII the escaping goes byte by byte, so the two UTF-8 bytes C3 A4 become two escapes.
  EXPECT_EQ(exchange::FileUri("/Bilder/K\xC3\xA4tzchen"), "file:///Bilder/K%C3%A4tzchen");
}

// libpng fails by longjmp back to here: nothing with a destructor lives in it.
bool ReadTextChunks(png_structp png, png_infop info, std::FILE* file, png_textp* text, int* count) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  // The text array belongs to the info struct, so the caller must copy from it before destroying
  // that struct. Only chunks ahead of the image data have been read at this point.
  png_get_text(png, info, text, count);
  return true;
}

// Returns the PNG's text chunks by keyword, or an empty map when the file cannot be opened or
// libpng gives up. The caller's at() then throws, which fails the test.
std::map<std::string, std::string> PngTexts(const std::string& path) {
  std::map<std::string, std::string> texts;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return texts;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_textp text = nullptr;
  int count = 0;
  if (ReadTextChunks(png, info, file, &text, &count))
    for (int i = 0; i < count; ++i)
      texts[text[i].key] = std::string(text[i].text, text[i].text_length);
  // Reached on success and on failure alike, since the longjmp ends inside ReadTextChunks; the
  // texts have been copied into the map by now.
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return texts;
}

// SetUp builds one source picture and exports it to in.png beside the picture folder; Import turns
// that into a named picture from inside the folder, and ThumbnailOf works out where its previews
// should be. The cache folder is not created here, so the folder modes a test reads are the
// import's doing.
class CachedThumbnails : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(pics);
    // A picture of random pixels, as a PNG that import takes pixel for pixel.
    std::mt19937 random(11);
    // One file for each of the four planes, SRC0.GRA to SRC3.GRA, which the export below takes
    // together as the picture SRC. The fixed seed gives the same pixels on each run.
    for (int k = 0; k < 4; ++k) {
      std::vector<uint8_t> plane(pictures::kLongestData);
      for (uint8_t& b : plane) b = static_cast<uint8_t>(random());
      const auto bytes = pictures::PlaneFileBytes(plane);
      std::FILE* f = std::fopen((pics / ("SRC" + std::to_string(k) + ".GRA")).c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    ASSERT_EQ(RunCommandIn(pics, std::string(QUORTEL_EXPORT_BINARY) + " SRC ../in.png").status, 0);
  }

  // The environment text goes in front of the command, so it may be a variable assignment or a
  // call of env.
  CommandResult Import(const std::string& environment, const std::string& name = "CAT") {
    return RunCommandIn(pics,
                        environment + " " + QUORTEL_IMPORT_BINARY + " --force ../in.png " + name);
  }
  // The name is the MD5 of the plane file's URI in hex. Both helpers are checked against fixed
  // strings in the tests above, so this is not just the program agreeing with itself.
  std::string ThumbnailOf(const std::string& size, int k, const std::string& name = "CAT") const {
    return (cache / "thumbnails" / size /
            (core::Md5Hex(
                 exchange::FileUri((pics / (name + std::to_string(k) + ".GRA")).string())) +
             ".png"))
        .string();
  }

  // Must stay ahead of the paths below: members are initialised in the order declared, and those
  // are built from this one.
  ScopedTempFolder folder_{"quortel-cached-thumbnails"};
  // Where file managers show a folder with characters a URI escapes.
  const fs::path pics = folder_ / "my pictures #1";
  const fs::path cache = folder_ / "cache";
  const std::string inCache = "XDG_CACHE_HOME='" + cache.string() + "'";
};

TEST_F(CachedThumbnails, EachFileGetsBothSizesTaggedAsTheStandardAsks) {
  const CommandResult run = Import(inCache);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The empty size stands for the thumbnails folder itself, of which only the mode is checked.
  for (const char* size : {"", "normal", "large"}) {
    struct stat folder {};
    ASSERT_EQ(stat((cache / "thumbnails" / size).c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    if (std::string(size).empty()) continue;
    const int pixels = std::string(size) == "normal" ? 128 : 256;
    // One expected image per size serves for the four planes: the preview of any plane file shows
    // the whole picture.
    ASSERT_EQ(RunCommandIn(pics, std::string(QUORTEL_THUMBNAIL_BINARY) + " -s " +
                                     std::to_string(pixels) + " CAT2.GRA ../expected.png")
                  .status,
              0);
    const auto expected = program_test::ReadPngPixels((folder_ / "expected.png").string());
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(std::string(size) + " " + std::to_string(k));
      const std::string thumbnail = ThumbnailOf(size, k);
      struct stat file {
      }, plane{};
      // lstat, not stat, so a link here would be seen as a link and fail the regular-file check.
      ASSERT_EQ(lstat(thumbnail.c_str(), &file), 0);
      EXPECT_TRUE(S_ISREG(file.st_mode));
      EXPECT_EQ(file.st_mode & 0777, 0600u);
      const auto got = program_test::ReadPngPixels(thumbnail);
      EXPECT_EQ(got.width, pixels);
      EXPECT_EQ(got.colours, expected.colours);
      const auto texts = PngTexts(thumbnail);
      const fs::path file_path = pics / ("CAT" + std::to_string(k) + ".GRA");
      // The tag has to equal the plane file's final modification time in seconds, which is how a
      // file manager tells a current preview from a stale one.
      ASSERT_EQ(stat(file_path.c_str(), &plane), 0);
      EXPECT_EQ(texts.at("Thumb::URI"), exchange::FileUri(file_path.string()));
      EXPECT_EQ(texts.at("Thumb::MTime"), std::to_string(plane.st_mtime));
    }
  }
  // Nothing else: no temporaries left.
  for (const char* size : {"normal", "large"}) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(cache / "thumbnails" / size)) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
      ++count;
    }
    EXPECT_EQ(count, 4);
  }
}

TEST_F(CachedThumbnails, WithoutXdgCacheHomeTheyGoUnderHome) {
  const fs::path home = folder_ / "home";
  fs::create_directory(home);
  ASSERT_EQ(Import("env -u XDG_CACHE_HOME HOME='" + home.string() + "'").status, 0);
  // The file name depends only on the picture's path, so it can be taken from ThumbnailOf although
  // that points into the other cache.
  EXPECT_TRUE(
      fs::exists(home / ".cache/thumbnails/large" / fs::path(ThumbnailOf("large", 0)).filename()));
}

// Whatever stands in the cache's way, the picture is written and nothing is said; a link in
// the cache is never written through.
TEST_F(CachedThumbnails, NothingInTheCacheCanFailThePictureOrBeFollowed) {
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directory(elsewhere);
  {
    std::FILE* f = std::fopen((folder_ / "victim.png").c_str(), "wb");
    std::fputs("keep", f);
    std::fclose(f);
  }
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a file where the cache should be",
       [&] {
         std::FILE* f = std::fopen(cache.c_str(), "wb");
         std::fclose(f);
       }},
      {"the thumbnails folder a link elsewhere",
       [&] {
         fs::create_directories(cache);
         fs::create_directory_symlink(elsewhere, cache / "thumbnails");
       }},
      {"the large folder a link elsewhere",
       [&] {
         fs::create_directories(cache / "thumbnails");
         fs::create_directory_symlink(elsewhere, cache / "thumbnails/large");
       }},
      {"the thumbnails folder a plain file",
       [&] {
         fs::create_directories(cache);
         std::FILE* f = std::fopen((cache / "thumbnails").c_str(), "wb");
         std::fclose(f);
       }},
      // Last: the preview it leaves is looked at below.
      {"a link at a thumbnail's name",
       [&] {
         fs::create_directories(cache / "thumbnails/normal");
         fs::create_symlink(folder_ / "victim.png", ThumbnailOf("normal", 1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with only its own obstacle. remove_all deletes a link rather than what it
    // points to, and a cache that does not exist yet is no error.
    fs::remove_all(cache);
    // Removed so that the size check below proves this import wrote it, not the one before.
    fs::remove_all(pics / "CAT0.GRA");
    c.plant();
    const CommandResult run = Import(inCache);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(FileContents(pics / "CAT0.GRA").size(), 8007u);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(FileContents(folder_ / "victim.png"), "keep");
  }
  // The planted link was replaced by the preview itself.
  EXPECT_FALSE(fs::is_symlink(ThumbnailOf("normal", 1)));
  // The last case's cache is still there because clearing happens at the start of a round. 128 is
  // the width of the normal size.
  EXPECT_EQ(program_test::ReadPngPixels(ThumbnailOf("normal", 1)).width, 128);
}

}  // namespace
