// compare-screenshot: checks a screenshot of the program's window against a 320x200 shot of the
// picture, pixel by pixel, by sampling the centre of each picture pixel's block in the window.
//
//   compare-screenshot SCREEN.png LEFT TOP WIDTH HEIGHT SHOT.png [--arrow X Y]
//                      [--skip X Y W H]...
//
// LEFT TOP WIDTH HEIGHT place the window's inside on the screen. ARROW: the window must show
// the pointer's arrow with its tip on picture pixel (X, Y) over the shot, as the program draws
// it when the pointer is shown. SKIP boxes are picture pixels left out. Exit 0 when every other
// pixel matches, 1 when some differ, 2 when the files cannot be read.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/host/window_mapping.h"
#include "machine/pc/frame_image.h"
#include "machine/pc/pointer_arrow.h"

namespace {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
  }
};

bool Load(const char* path, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path)) return false;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

// The arrow as the window draws it over the picture.
void DrawArrow(Image& image, int x, int y) {
  std::vector<uint32_t> argb(machine::kFramePixels);
  for (int i = 0; i < machine::kFramePixels; ++i) argb[i] = image.At(i % 320, i / 320);
  machine::DrawPointerArrow(argb.data(), x, y);
  for (int i = 0; i < machine::kFramePixels; ++i) {
    for (int c = 0; c < 3; ++c) {
      image.rgb[3 * i + c] = static_cast<uint8_t>(argb[i] >> (16 - 8 * c));
    }
  }
}

struct Box {
  int x, y, w, h;
  bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: compare-screenshot SCREEN.png LEFT TOP WIDTH HEIGHT SHOT.png [--arrow X Y] "
      "[--skip X Y W H]...\n";
  if (argc < 7) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const int left = std::atoi(argv[2]), top = std::atoi(argv[3]);
  const int width = std::atoi(argv[4]), height = std::atoi(argv[5]);
  std::vector<Box> skip;
  bool arrow = false;
  int arrowX = 0, arrowY = 0;
  for (int i = 7; i < argc;) {
    const std::string option = argv[i];
    if (option == "--skip" && i + 4 < argc) {
      skip.push_back({std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]),
                      std::atoi(argv[i + 4])});
      i += 5;
    } else if (option == "--arrow" && i + 2 < argc) {
      arrow = true;
      arrowX = std::atoi(argv[i + 1]);
      arrowY = std::atoi(argv[i + 2]);
      i += 3;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  Image screen, shot;
  if (!Load(argv[1], screen) || !Load(argv[6], shot)) {
    std::fputs("compare-screenshot: cannot read the PNG files\n", stderr);
    return 2;
  }
  if (shot.width != 320 || shot.height != 200) {
    std::fputs("compare-screenshot: the shot is not 320x200\n", stderr);
    return 2;
  }
  if (arrow) DrawArrow(shot, arrowX, arrowY);
  const machine::DrawRect rect = machine::FitPicture(width, height);
  int differing = 0, compared = 0;
  for (int py = 0; py < 200; ++py) {
    for (int px = 0; px < 320; ++px) {
      bool skipped = false;
      for (const Box& box : skip) skipped = skipped || box.Holds(px, py);
      if (skipped) continue;
      // The window pixel nearest the centre of the picture pixel's block.
      const int wx = rect.left + static_cast<int>((2LL * px + 1) * rect.width / 640);
      const int wy = rect.top + static_cast<int>((2LL * py + 1) * rect.height / 400);
      const machine::PicturePoint back = machine::WindowToPicture(wx, wy, rect);
      if (back.x != px || back.y != py) {
        std::fprintf(stderr,
                     "compare-screenshot: window pixel %d,%d is not on picture pixel "
                     "%d,%d\n",
                     wx, wy, px, py);
        return 2;
      }
      const int sx = left + wx, sy = top + wy;
      if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) {
        std::fputs("compare-screenshot: the window lies off the screen\n", stderr);
        return 2;
      }
      ++compared;
      if (screen.At(sx, sy) != shot.At(px, py)) {
        if (++differing <= 10) {
          std::fprintf(stderr, "picture pixel %d,%d: screen %06X, shot %06X\n", px, py,
                       screen.At(sx, sy), shot.At(px, py));
        }
      }
    }
  }
  std::printf("%d of %d pixels differ\n", differing, compared);
  return differing == 0 ? 0 : 1;
}
