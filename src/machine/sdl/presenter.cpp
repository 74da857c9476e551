/*
 * Turns the shown page and arrow into pixels in the window, by one of two routes fixed at
 * construction: a null renderer_ means the window's own surface, a set one means SDL's renderer.
 * Each frame first goes through image_, whose set of changed rows decides whether anything is
 * drawn at all. The surface route passes those rows to the scaler and sends out the rectangles it
 * returns; the renderer route uploads and redraws the whole picture. Since a frame counts as shown
 * once image_ has taken it in, a surface draw that fails must call Invalidate() so that the next
 * one starts afresh.
 */
#include "machine/sdl/presenter.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

#include "machine/host/window_mapping.h"

namespace machine {

namespace {

[[noreturn]] void SdlFailed(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// Layouts the scaled picture can be written into as it is: 32 bits, the channels as in
// 0xAARRGGBB (the byte above red is ignored or opaque).
bool WritesDirectly(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_ARGB8888 ||
         surface.format->format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

Presenter::Path Presenter::PathFromHints() {
  // Scaling 320x200 in software costs under a millisecond a frame even at 2880x2160, and
  // sends the display only what changed; a GPU only where someone asks for it by name.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // An unset hint and an empty one both count as software, and the name is compared without regard
  // to case.
  if (driver == nullptr || *driver == '\0' || SDL_strcasecmp(driver, "software") == 0) {
    return Path::kWindowSurface;
  }
  return Path::kRenderer;
}

Presenter::Presenter(SDL_Window* window, Path path) : window_(window) {
  if (path == Path::kWindowSurface) {
    // Success returns with renderer_ still null, which is what Present() and RecreateTextures()
    // branch on later. Without a surface the constructor falls through to the renderer, even when
    // the surface path was asked for.
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
      // Black until the first frame, as the letterbox will be.
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      SDL_UpdateWindowSurface(window_);
      xPut_ = XSurfacePutter::For(window_);
      return;
    }
  }
  if (!OpenRenderer()) SdlFailed("cannot draw into the window");
  // The destructor does not run for a constructor that throws, so the renderer has to be released
  // here.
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
  // Textures go first: destroying a renderer frees its textures too, and their pointers would then
  // dangle.
  DestroyTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool Presenter::OpenRenderer() {
  // No vsync: the pass loop must never block in a present.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  // Any renderer will do if none offers target textures; ScaledFor() then returns nullptr and the
  // picture is copied in one stage.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    targetsWork_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    maxTextureW_ = info.max_texture_width;
    maxTextureH_ = info.max_texture_height;
  }
  return true;
}

void Presenter::Invalidate() {
  image_.Forget();
  scaled_.Invalidate();
}

void Presenter::DestroyTextures() {
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (picture_) SDL_DestroyTexture(picture_);
  enlarged_ = nullptr;
  picture_ = nullptr;
  enlargedMultiple_ = 0;
}

void Presenter::RecreateTextures() {
  Invalidate();
  if (!renderer_) return;
  DestroyTextures();
  picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kPageWidth, kPageHeight);
  if (!picture_) SdlFailed("cannot create the picture texture");
  SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
}

SDL_Texture* Presenter::ScaledFor(int width, int height) {
  if (!targetsWork_) return nullptr;
  const int multiple = EnlargedMultiple({0, 0, width, height});
  // The texture depends only on the multiple, so resizing within the same one reuses it. A
  // multiple of 3, for instance, means 960x600.
  if (multiple == enlargedMultiple_) return enlarged_;
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  enlarged_ = nullptr;
  enlargedMultiple_ = 0;
  const int w = kPageWidth * multiple;
  const int h = kPageHeight * multiple;
  // A limit of 0 means none is known. Giving up here leaves enlargedMultiple_ at 0, so a later
  // call for a smaller size can still succeed.
  if ((maxTextureW_ > 0 && w > maxTextureW_) || (maxTextureH_ > 0 && h > maxTextureH_)) {
    return nullptr;
  }
  enlarged_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!enlarged_) return nullptr;
  // The first stage enlarges by a whole number with hard edges; linear filtering then only covers
  // the remaining step to the window's size.
  SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
  enlargedMultiple_ = multiple;
  return enlarged_;
}

bool Presenter::Present(const PlaneView& planes, const ArrowState& arrow) {
  const RowSet changed = image_.Update(planes, arrow);
  if (changed.Empty()) return false;
  if (renderer_) {
    DrawWithRenderer();
  } else {
    DrawToSurface(changed);
  }
  return true;
}

void Presenter::DrawToSurface(const RowSet& changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    // Nothing to draw into for now (a window being resized): draw whole when there is.
    Invalidate();
    return;
  }
  // SDL may replace the surface when the window changes, so it is fetched for each draw and the
  // old pointer is only compared. The size is checked as well, as a new surface could have the
  // same address.
  if (surface != surface_ || surface->w != surfaceW_ || surface->h != surfaceH_) {
    surface_ = surface;
    surfaceW_ = surface->w;
    surfaceH_ = surface->h;
    scaled_.Resize(surfaceW_, surfaceH_);
  }
  const bool direct = WritesDirectly(*surface);
  if (!direct) converted_.resize(static_cast<size_t>(surfaceW_) * surfaceH_);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    Invalidate();
    return;
  }
  const std::vector<DrawRect> rects =
      direct ? scaled_.Draw(image_.Pixels(), static_cast<uint32_t*>(surface->pixels),
                            surface->pitch / static_cast<int>(sizeof(uint32_t)), &changed)
             : scaled_.Draw(image_.Pixels(), converted_.data(), surfaceW_, &changed);
  if (!direct) {
    const int bytes = surface->format->BytesPerPixel;
    for (const DrawRect& r : rects) {
      SDL_ConvertPixels(r.width, r.height, SDL_PIXELFORMAT_ARGB8888,
                        converted_.data() + static_cast<size_t>(r.top) * surfaceW_ + r.left,
                        surfaceW_ * static_cast<int>(sizeof(uint32_t)), surface->format->format,
                        static_cast<uint8_t*>(surface->pixels) +
                            static_cast<std::ptrdiff_t>(r.top) * surface->pitch + r.left * bytes,
                        surface->pitch);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (rects.empty()) return;
  std::vector<SDL_Rect> update(rects.size());
  for (size_t i = 0; i < rects.size(); ++i) {
    update[i] = {rects[i].left, rects[i].top, rects[i].width, rects[i].height};
  }
  const int count = static_cast<int>(update.size());
  if (xPut_ && xPut_->Put(*surface, update.data(), count)) return;
  if (SDL_UpdateWindowSurfaceRects(window_, update.data(), count) != 0) Invalidate();
}

void Presenter::DrawWithRenderer() {
  SDL_UpdateTexture(picture_, nullptr, image_.Pixels(), kPageWidth * sizeof(uint32_t));
  int outputW = 0;
  int outputH = 0;
  SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
  const DrawRect rect = FitPicture(outputW, outputH);
  SDL_Texture* source = picture_;
  if (SDL_Texture* enlarged = ScaledFor(rect.width, rect.height)) {
    if (SDL_SetRenderTarget(renderer_, enlarged) == 0) {
      SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
      // Back to the window, or the clear and the final copy below would land in the texture.
      SDL_SetRenderTarget(renderer_, nullptr);
      source = enlarged;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect destination{rect.left, rect.top, rect.width, rect.height};
  SDL_RenderCopy(renderer_, source, nullptr, &destination);
  SDL_RenderPresent(renderer_);
}

}  // namespace machine
