#pragma once
// An animated GIF read back through giflib, a decoder that is not ours: each frame as the
// viewer shows it (laid over the frame before), in palette indices, with its time.
#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

struct GifFrames {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> palette;  // RGB triples
  std::vector<std::vector<uint8_t>> frames;
  std::vector<int> centiseconds;
  bool loops = false;
};

// Empty (width 0) when giflib cannot read the file.
inline GifFrames ReadGifFrames(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return {};
  GifFrames out;
  if (DGifSlurp(gif) != GIF_OK || gif->SColorMap == nullptr) {
    DGifCloseFile(gif, &error);
    return {};
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
    const GifColorType c = gif->SColorMap->Colors[i];
    out.palette.insert(out.palette.end(), {c.Red, c.Green, c.Blue});
  }
  // giflib hands the blocks before an image to that image.
  if (gif->ImageCount > 0)
    for (int e = 0; e < gif->SavedImages[0].ExtensionBlockCount; ++e)
      out.loops |= gif->SavedImages[0].ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE;
  std::vector<uint8_t> canvas(static_cast<size_t>(out.width) * out.height, 0);
  for (int f = 0; f < gif->ImageCount; ++f) {
    const SavedImage& image = gif->SavedImages[f];
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x)
        canvas[static_cast<size_t>(d.Top + y) * out.width + d.Left + x] =
            image.RasterBits[static_cast<size_t>(y) * d.Width + x];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, f, &control);
    out.frames.push_back(canvas);
    out.centiseconds.push_back(control.DelayTime);
  }
  DGifCloseFile(gif, &error);
  return out;
}
