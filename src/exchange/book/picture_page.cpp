#include "exchange/book/picture_page.h"

#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <ctime>

#include "core/utf8.h"
#include "display/display.h"

namespace exchange {

namespace {

constexpr double kMargin = 36;       // half an inch: what most printers can reach
constexpr double kCaptionRoom = 44;  // under the picture
constexpr double kCaptionSize = 18;
constexpr double kTitleSize = 40;
constexpr double kLineSize = 18;
constexpr const char* kFont = "sans-serif";
// Each picture pixel is this many image pixels across and one down (1600x200): see AddPicture.
constexpr int kAcross = 5;

// Cairo refuses text that is not UTF-8 (and then draws nothing more): a folder's name may be
// any bytes.
std::string Utf8Only(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const core::Utf8Character c = core::DecodeUtf8(text, at);
    out += c.valid ? text.substr(at, c.length) : "?";
    at += c.length;
  }
  return out;
}

void CentredText(cairo_t* cairo, const std::string& text, double size, double centreX,
                 double baseline, bool bold) {
  cairo_select_font_face(cairo, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cairo, size);
  const std::string utf8 = Utf8Only(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cairo, utf8.c_str(), &extents);
  cairo_move_to(cairo, centreX - extents.x_advance / 2, baseline);
  cairo_show_text(cairo, utf8.c_str());
}

}  // namespace

PaperBox PictureBox() {
  const double roomW = kPaperWidth - 2 * kMargin;
  const double roomH = kPaperHeight - 2 * kMargin - kCaptionRoom;
  const double height = std::min(roomH, roomW * 3 / 4);
  const double width = height * 4 / 3;
  return {(kPaperWidth - width) / 2, kMargin, width, height};
}

std::string CaptionDate(int64_t secondsSinceEpoch) {
  const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  if (!localtime_r(&time, &local)) return "";
  char text[64];
  const size_t length = std::strftime(text, sizeof text, "%e %B %Y", &local);
  std::string date(text, length);
  return date.starts_with(' ') ? date.substr(1) : date;
}

PdfPages::PdfPages(Writer write) : write_(std::move(write)) {
  surface_ =
      cairo_pdf_surface_create_for_stream(&PdfPages::WriteThrough, this, kPaperWidth, kPaperHeight);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Quortel Paint");
  cairo_ = cairo_create(surface_);
}

PdfPages::~PdfPages() {
  cairo_destroy(cairo_);
  cairo_surface_destroy(surface_);
}

cairo_status_t PdfPages::WriteThrough(void* self, const unsigned char* data, unsigned int size) {
  return static_cast<PdfPages*>(self)->write_(data, size) ? CAIRO_STATUS_SUCCESS
                                                          : CAIRO_STATUS_WRITE_ERROR;
}

void PdfPages::AddPicture(const PicturePage& page) {
  // Five image pixels across for each picture pixel, one down. Viewers that smooth an image
  // enlarged less than 4x (poppler does, whatever the PDF says) blur only where two pixels meet
  // across, and from about 120 dpi on the rows are enlarged 4x and drawn sharp. Six rows a
  // pixel, as the PNG export's scale 5 has, blur less only in some viewers below that and made
  // compressing the image most of a book's time.
  PngOptions options;
  options.pngWidth = kAcross * machine::kPageWidth;
  options.pngHeight = machine::kPageHeight;
  options.colours = PngColours::Palette;
  ImagePixels rgb;
  ImageOf(page.frame, options, rgb);
  const auto triples = PaletteRgb();
  std::array<uint32_t, triples.size() / 3> palette{};
  for (size_t c = 0; c < palette.size(); ++c)
    palette[c] =
        uint32_t{triples[3 * c]} << 16 | uint32_t{triples[3 * c + 1]} << 8 | triples[3 * c + 2];
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, rgb.width, rgb.height);
  cairo_surface_flush(image);
  unsigned char* pixels = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < rgb.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
    const uint8_t* in = rgb.bytes.data() + static_cast<size_t>(y) * rgb.width;
    for (int x = 0; x < rgb.width; ++x) row[x] = palette[in[x]];
  }
  cairo_surface_mark_dirty(image);

  const PaperBox box = PictureBox();
  cairo_save(cairo_);
  cairo_translate(cairo_, box.x, box.y);
  cairo_scale(cairo_, box.width / rgb.width, box.height / rgb.height);
  cairo_set_source_surface(cairo_, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cairo_, 0, 0, rgb.width, rgb.height);
  cairo_fill(cairo_);
  cairo_restore(cairo_);
  cairo_surface_destroy(image);

  // A thin frame keeps a white picture's edge on white paper.
  cairo_set_source_rgb(cairo_, 0.6, 0.6, 0.6);
  cairo_set_line_width(cairo_, 0.5);
  cairo_rectangle(cairo_, box.x - 0.25, box.y - 0.25, box.width + 0.5, box.height + 0.5);
  cairo_stroke(cairo_);

  cairo_set_source_rgb(cairo_, 0, 0, 0);
  std::string caption = page.name;
  if (!caption.empty() && !page.date.empty()) caption += "  \u00b7  ";
  caption += page.date;
  CentredText(cairo_, caption, kCaptionSize, kPaperWidth / 2, box.y + box.height + 30, true);
  cairo_show_page(cairo_);
}

void PdfPages::AddTitle(const std::string& title, const std::vector<std::string>& lines) {
  cairo_set_source_rgb(cairo_, 0, 0, 0);
  double baseline = kPaperHeight / 2 - 20;
  CentredText(cairo_, title, kTitleSize, kPaperWidth / 2, baseline, true);
  baseline += kTitleSize;
  for (const std::string& line : lines) {
    CentredText(cairo_, line, kLineSize, kPaperWidth / 2, baseline, false);
    baseline += kLineSize * 1.6;
  }
  cairo_show_page(cairo_);
}

bool PdfPages::Finish(std::string& error) {
  if (!finished_) cairo_surface_finish(surface_);
  finished_ = true;
  cairo_status_t status = cairo_status(cairo_);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  error = cairo_status_to_string(status);
  return false;
}

void ReleasePageFonts() {
  cairo_debug_reset_static_data();
  FcFini();
}

bool PicturePdf(const PicturePage& page, std::vector<unsigned char>& pdf, std::string& error) {
  pdf.clear();
  PdfPages pages([&pdf](const unsigned char* data, size_t size) {
    pdf.insert(pdf.end(), data, data + size);
    return true;
  });
  pages.AddPicture(page);
  return pages.Finish(error);
}

}  // namespace exchange
