#pragma once
// Draws the shown page into the window: planes to ARGB, the driver's arrow on top, then the
// picture scaled to a 4:3 rectangle of crisp blocks, letterboxed in black. By default it scales
// in one pass into the window's own surface and sends the display only the rows that changed;
// a renderer (a GPU) does the same scaling in two stages when one is asked for.
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/host/picture_scale.h"
#include "machine/host/shown_image.h"
#include "machine/machine.h"
#include "machine/sdl/x_connection.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace machine {

class Presenter {
 public:
  enum class Path { kWindowSurface, kRenderer };
  // The renderer only when SDL_RENDER_DRIVER names one other than "software".
  static Path PathFromHints();

  // Throws std::runtime_error when the window has neither a surface nor a renderer.
  explicit Presenter(SDL_Window* window, Path path = PathFromHints());
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Draws and presents the frame unless the window already shows exactly it; says whether
  // it drew.
  bool Present(const PlaneView& planes, const ArrowState& arrow);
  // The window's pixels are stale (exposed, resized, targets lost): draw the next frame whole.
  void Invalidate();
  // The renderer lost its textures: make them again.
  void RecreateTextures();

  Path UsedPath() const { return renderer_ ? Path::kRenderer : Path::kWindowSurface; }

 private:
  bool OpenRenderer();
  void DestroyTextures();
  // The nearest-neighbour stage for this destination, or nullptr to copy the picture straight.
  SDL_Texture* ScaledFor(int width, int height);
  void DrawWithRenderer();
  void DrawToSurface(const RowSet& changed);

  SDL_Window* window_ = nullptr;

  // The window's surface, and the picture as last scaled into it.
  SDL_Surface* surface_ = nullptr;
  int surfaceW_ = 0;
  int surfaceH_ = 0;
  ScaledPicture scaled_;
  // The window in 0xAARRGGBB when its surface has another layout.
  std::vector<uint32_t> converted_;
  // Small updates go to the X server without SDL's wait (nullptr: not on X).
  std::unique_ptr<XSurfacePutter> xPut_;

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;   // 320x200, streaming
  SDL_Texture* enlarged_ = nullptr;  // 320k x 200k render target
  int enlargedMultiple_ = 0;
  bool targetsWork_ = false;
  int maxTextureW_ = 0;
  int maxTextureH_ = 0;

  ShownImage image_;
};

}  // namespace machine
