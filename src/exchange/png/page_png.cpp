/*
 * Turns a frame into pixels, describes them to libpng's simplified API and streams the PNG into an
 * OutputFile. Pixels are made before the file is opened, and the file is committed only after
 * libpng has written everything.
 */
#include "exchange/png/page_png.h"

#include <png.h>

#include "exchange/output_file.h"

namespace exchange {

bool WritePng(const std::string& path, const Frame& frame, const PngOptions& options,
              std::string& error) {
  ImagePixels pixels;
  if (!ImageOf(frame, options, pixels)) {
    error = path + ": a colour outside the palette";
    return false;
  }
  const auto colormap = PaletteRgb();

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width);
  image.height = static_cast<png_uint_32>(pixels.height);
  image.format = options.colours == PngColours::Rgb    ? PNG_FORMAT_RGB
                 : options.colours == PngColours::Rgba ? PNG_FORMAT_RGBA
                                                       : PNG_FORMAT_RGB_COLORMAP;
  const bool indexed = options.colours == PngColours::Palette;
  // libpng counts colours, not bytes: a 48-byte map of R, G, B triples has 16 entries.
  if (indexed) image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 3);
  OutputFile file;
  if (!file.Open(path, error)) return false;
  if (!options.syncToDisk) file.SkipSync();
  // The zeros mean no conversion to 8 bits and rows packed without gaps; a colour map goes in only
  // for the indexed format.
  if (!png_image_write_to_stdio(&image, file.Stream(), 0, pixels.bytes.data(), 0,
                                indexed ? colormap.data() : nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  // The failure returns above leave without this call, so an unfinished PNG never takes the place
  // of `path`.
  return file.Commit(error);
}

}  // namespace exchange
