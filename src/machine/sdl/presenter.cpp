#include "machine/sdl/presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "machine/pc/frame_image.h"
#include "machine/pc/pointer_arrow.h"
#include "machine/host/window_mapping.h"

namespace machine {

namespace {

[[noreturn]] void SdlFailed(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

Presenter::Presenter(SDL_Window* window) : image_(kFramePixels) {
  // No vsync: the pass loop must never block in a present.
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (!renderer_) SdlFailed("cannot create a renderer");
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    targetsWork_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    maxTextureW_ = info.max_texture_width;
    maxTextureH_ = info.max_texture_height;
  }
  try {
    RecreateTextures();
  } catch (...) {
    SDL_DestroyRenderer(renderer_);
    throw;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

Presenter::~Presenter() {
  DestroyTextures();
  SDL_DestroyRenderer(renderer_);
}

void Presenter::DestroyTextures() {
  if (scaled_) SDL_DestroyTexture(scaled_);
  if (picture_) SDL_DestroyTexture(picture_);
  scaled_ = nullptr;
  picture_ = nullptr;
  scaledMultiple_ = 0;
}

void Presenter::RecreateTextures() {
  DestroyTextures();
  picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kPageWidth, kPageHeight);
  if (!picture_) SdlFailed("cannot create the picture texture");
  SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  onScreen_ = false;
}

SDL_Texture* Presenter::ScaledFor(int width, int height) {
  if (!targetsWork_) return nullptr;
  // The smallest whole multiple at least as large as the destination both ways, so the
  // linear stage only ever shrinks and each picture pixel stays a crisp block.
  const int multiple = std::max({1, (width + kPageWidth - 1) / kPageWidth,
                                 (height + kPageHeight - 1) / kPageHeight});
  if (multiple == scaledMultiple_) return scaled_;
  if (scaled_) SDL_DestroyTexture(scaled_);
  scaled_ = nullptr;
  scaledMultiple_ = 0;
  const int w = kPageWidth * multiple;
  const int h = kPageHeight * multiple;
  if ((maxTextureW_ > 0 && w > maxTextureW_) || (maxTextureH_ > 0 && h > maxTextureH_)) {
    return nullptr;
  }
  scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!scaled_) return nullptr;
  SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
  scaledMultiple_ = multiple;
  return scaled_;
}

bool Presenter::Present(const PlaneView& planes, const ArrowState& arrow) {
  bool same = onScreen_ && arrow == shownArrow_;
  for (int k = 0; k < kPlaneCount && same; ++k) {
    same = std::memcmp(shownPlanes_.data() + k * kPlaneBytes, planes.plane[k], kPlaneBytes) == 0;
  }
  if (same) return false;
  CopyPlanesInOrder(planes, shownPlanes_.data());
  shownArrow_ = arrow;
  onScreen_ = true;

  ConvertPlanesToArgb(planes, image_.data());
  if (arrow.visible) DrawPointerArrow(image_.data(), arrow.x, arrow.y);
  SDL_UpdateTexture(picture_, nullptr, image_.data(), kPageWidth * sizeof(uint32_t));

  int outputW = 0;
  int outputH = 0;
  SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
  const DrawRect rect = FitPicture(outputW, outputH);
  SDL_Texture* source = picture_;
  if (SDL_Texture* scaled = ScaledFor(rect.width, rect.height)) {
    if (SDL_SetRenderTarget(renderer_, scaled) == 0) {
      SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      source = scaled;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect destination{rect.left, rect.top, rect.width, rect.height};
  SDL_RenderCopy(renderer_, source, nullptr, &destination);
  SDL_RenderPresent(renderer_);
  return true;
}

}  // namespace machine
