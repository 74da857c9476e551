/*
 * Encodes pictures with libpng by two routes. WritePng turns a frame into pixels, hands them to
 * the simplified API and commits the file only once the encoding has succeeded. PalettePngBytes
 * takes palette pixels already made and drives the lower-level API, which appends the PNG piece by
 * piece to a byte vector. Both take their colour table from PaletteRgb, so an index in the pixels
 * means the same colour on either route.
 */
#include "exchange/png/page_png.h"

#include <png.h>

#include <csetjmp>

#include "exchange/output_file.h"

namespace exchange {

bool WritePng(const std::string& path, const Frame& frame, const PngOptions& options,
              std::string& error) {
  ImagePixels pixels;
  // Done before the file is opened, so a bad colour touches nothing on disk.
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
  // The table holds three bytes a colour: 48 bytes make 16 entries.
  if (indexed) image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 3);
  OutputFile file;
  if (!file.Open(path, error)) return false;
  if (!options.syncToDisk) file.SkipSync();
  // The second 0 is the row stride, which tells libpng that the rows are packed without padding.
  if (!png_image_write_to_stdio(&image, file.Stream(), 0, pixels.bytes.data(), 0,
                                indexed ? colormap.data() : nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return file.Commit(error);
}

namespace {

void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + size);
}
// Has to exist though it does nothing: given a null flush function, libpng falls back on one that
// treats the io pointer as a FILE*, and here that pointer is a vector.
void NoFlush(png_structp) {}

// libpng reports a failure by longjmp back to here: nothing with a destructor lives in it.
bool WritePalettePng(png_structp png, png_infop info, const ImagePixels& image,
                     const png_color* palette, int colours, png_text* texts, int textCount,
                     std::vector<uint8_t>* out) {
  // An error inside libpng comes back here as a non-zero return, so this must stand before the
  // first call that can fail. `out` may then hold the start of a PNG.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, Append, NoFlush);
  // Eight bits a pixel, though 16 colours need only four, because image.bytes holds one index per
  // byte.
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, colours);
  if (textCount > 0) png_set_text(png, info, texts, textCount);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, image.bytes.data() + static_cast<size_t>(y) * image.width);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool PalettePngBytes(const ImagePixels& image, std::span<const PngText> texts,
                     std::vector<uint8_t>& out) {
  const auto rgb = PaletteRgb();
  std::vector<png_color> palette;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    palette.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
  std::vector<png_text> chunks(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
    // libpng copies them and writes through neither.
    chunks[i].key = const_cast<char*>(texts[i].key);
    chunks[i].text = const_cast<char*>(texts[i].text.c_str());
    chunks[i].text_length = texts[i].text.size();
  }
  // The simplified API writes no text chunks.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Without an info struct nothing is encoded, yet control still reaches the destroy call, which
  // frees what was made.
  const bool written =
      info != nullptr &&
      WritePalettePng(png, info, image, palette.data(), static_cast<int>(palette.size()),
                      chunks.data(), static_cast<int>(chunks.size()), &out);
  png_destroy_write_struct(&png, &info);
  return written;
}

}  // namespace exchange
