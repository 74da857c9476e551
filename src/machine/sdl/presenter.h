#pragma once
// Draws the shown page into the window: planes to ARGB, the driver's arrow on top, then
// nearest-neighbour to a whole multiple and linear to a 4:3 picture, letterboxed in black.
#include <array>
#include <cstdint>
#include <vector>

#include "machine/machine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace machine {

struct ArrowState {
  bool visible = false;
  int x = 0;
  int y = 0;
  // Where a hidden arrow would be does not change the picture.
  bool operator==(const ArrowState& other) const {
    return visible == other.visible && (!visible || (x == other.x && y == other.y));
  }
};

class Presenter {
 public:
  // Throws std::runtime_error when no renderer can be made for the window.
  explicit Presenter(SDL_Window* window);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Draws and presents the frame unless the window already shows exactly it; says whether
  // it drew.
  bool Present(const PlaneView& planes, const ArrowState& arrow);
  // The window's pixels are stale (exposed, resized, targets lost): draw the next frame.
  void Invalidate() { onScreen_ = false; }
  // The renderer lost its textures: make them again.
  void RecreateTextures();

 private:
  void DestroyTextures();
  // The nearest-neighbour stage for this destination, or nullptr to copy the picture straight.
  SDL_Texture* ScaledFor(int width, int height);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;  // 320x200, streaming
  SDL_Texture* scaled_ = nullptr;   // 320k x 200k render target
  int scaledMultiple_ = 0;
  bool targetsWork_ = false;
  int maxTextureW_ = 0;
  int maxTextureH_ = 0;

  bool onScreen_ = false;
  std::array<uint8_t, kPlaneCount * kPlaneBytes> shownPlanes_{};
  ArrowState shownArrow_{};
  std::vector<uint32_t> image_;
};

}  // namespace machine
