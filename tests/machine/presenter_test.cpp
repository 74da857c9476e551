// The window's presenter on SDL's window-less "dummy" video driver: scaling into the window's
// surface shows what the two-stage renderer showed, and a frame sends only what changed.
#if __has_include(<SDL.h>)
#include "machine/sdl/presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using machine::Presenter;

// A page with a colour change at nearly every block edge: each pixel's colour from its
// position, hashed.
std::array<uint8_t, machine::kPlaneCount * machine::kPlaneBytes> BusyPage() {
  std::array<uint8_t, machine::kPlaneCount * machine::kPlaneBytes> planes{};
  uint32_t state = 12345;
  for (uint8_t& byte : planes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(state >> 16);
  }
  return planes;
}

class SdlWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  static SDL_Window* Open(int w, int h) {
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, w, h, 0);
    EXPECT_NE(window, nullptr) << SDL_GetError();
    return window;
  }

  // Pixel (x, y) of the window's surface as 0xRRGGBB.
  static uint32_t At(SDL_Window* window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    uint32_t pixel = 0;
    std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return uint32_t{r} << 16 | uint32_t{g} << 8 | b;
  }
};

int ChannelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) {
    most = std::max(
        most, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
  }
  return most;
}

// Scaling in one pass keeps the two-stage renderer's look: the same letterbox, the same
// pixel inside every block, and edge blends whose weights differ by a little rounding.
constexpr int kBlockLimit = 4;  // per channel, out of 255
constexpr int kEdgeLimit = 8;

TEST_F(SdlWindowTest, TheSurfaceShowsWhatTheRendererShows) {
  const auto planes = BusyPage();
  const machine::PlaneView view = machine::PlanesInOrder(planes.data());
  const machine::ArrowState arrow{true, 150, 90};
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{640, 480}, Size{800, 600}, Size{1000, 700}, Size{1280, 960},
                          Size{1366, 768}, Size{1920, 1080}, Size{2880, 2160}, Size{333, 251}}) {
    SDL_Window* oldWindow = Open(size.w, size.h);
    SDL_Window* newWindow = Open(size.w, size.h);
    ASSERT_TRUE(oldWindow && newWindow);
    {
      Presenter renderer(oldWindow, Presenter::Path::kRenderer);
      Presenter surface(newWindow, Presenter::Path::kWindowSurface);
      ASSERT_EQ(renderer.UsedPath(), Presenter::Path::kRenderer);
      ASSERT_EQ(surface.UsedPath(), Presenter::Path::kWindowSurface);
      ASSERT_TRUE(renderer.Present(view, arrow));
      ASSERT_TRUE(surface.Present(view, arrow));
      machine::ScaledPicture map;
      map.Resize(size.w, size.h);
      const machine::DrawRect rect = map.Rect();
      int block = 0, edge = 0, letterbox = 0;
      for (int y = 0; y < size.h; ++y) {
        for (int x = 0; x < size.w; ++x) {
          const int d = ChannelDifference(At(oldWindow, x, y), At(newWindow, x, y));
          const bool inside = x >= rect.left && x < rect.left + rect.width && y >= rect.top &&
                              y < rect.top + rect.height;
          if (!inside) {
            letterbox = std::max(letterbox, d);
          } else if (map.Columns()[x - rect.left].weight > 0 ||
                     map.Rows()[y - rect.top].weight > 0) {
            edge = std::max(edge, d);
          } else {
            block = std::max(block, d);
          }
        }
      }
      const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h);
      EXPECT_EQ(letterbox, 0) << where;
      EXPECT_LE(block, kBlockLimit) << where;
      EXPECT_LE(edge, kEdgeLimit) << where;
    }
    SDL_DestroyWindow(oldWindow);
    SDL_DestroyWindow(newWindow);
  }
}

// What a presenter made afresh for the window's size shows.
void ExpectShowsAsFresh(SDL_Window* window, const machine::PlaneView& view,
                        const machine::ArrowState& arrow, const std::string& where) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_Window* fresh = SDL_CreateWindow("fresh", 0, 0, w, h, 0);
  ASSERT_NE(fresh, nullptr) << SDL_GetError();
  {
    Presenter presenter(fresh, Presenter::Path::kWindowSurface);
    presenter.Present(view, arrow);
    SDL_Surface* a = SDL_GetWindowSurface(window);
    SDL_Surface* b = SDL_GetWindowSurface(fresh);
    ASSERT_EQ(a->w, b->w) << where;
    ASSERT_EQ(a->h, b->h) << where;
    for (int y = 0; y < a->h; ++y) {
      const auto* rowA = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
      const auto* rowB = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
      ASSERT_EQ(std::memcmp(rowA, rowB, a->w * a->format->BytesPerPixel), 0)
          << where << ": row " << y;
    }
  }
  SDL_DestroyWindow(fresh);
}

TEST_F(SdlWindowTest, ChangesAndNewSizesShowAsAFreshFrameWould) {
  auto planes = BusyPage();
  const machine::PlaneView view = machine::PlanesInOrder(planes.data());
  SDL_Window* window = Open(1366, 768);
  ASSERT_NE(window, nullptr);
  {
    Presenter presenter(window, Presenter::Path::kWindowSurface);
    ASSERT_TRUE(presenter.Present(view, {true, 10, 10}));
    EXPECT_FALSE(presenter.Present(view, {true, 10, 10})) << "the same frame again";
    // A stroke, and the arrow moving with it.
    for (int i = 0; i < 40; ++i) planes[2 * machine::kPlaneBytes + 4000 + i] ^= 0x3C;
    ASSERT_TRUE(presenter.Present(view, {true, 200, 120}));
    ExpectShowsAsFresh(window, view, {true, 200, 120}, "after a stroke");
    ASSERT_TRUE(presenter.Present(view, {false, 0, 0}));
    ExpectShowsAsFresh(window, view, {false, 0, 0}, "after hiding the arrow");
    // The window's surface is made again at its new size, its letterbox on the other sides.
    SDL_SetWindowSize(window, 700, 900);
    planes[0] ^= 0xFF;
    ASSERT_TRUE(presenter.Present(view, {false, 0, 0}));
    ExpectShowsAsFresh(window, view, {false, 0, 0}, "after a resize");
    // Stale pixels (an expose) are drawn again, the letterbox too.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 9, 99, 199));
    presenter.Invalidate();
    ASSERT_TRUE(presenter.Present(view, {false, 0, 0}));
    ExpectShowsAsFresh(window, view, {false, 0, 0}, "after an expose");
  }
  SDL_DestroyWindow(window);
}

}  // namespace
#endif
