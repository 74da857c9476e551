#pragma once
// The one page layout of a picture on paper, shared by printing and the art book: the picture
// as large as fits with the 4:3 shape the screen gives it, in its colours, and a caption with
// its name and date under it; and the book's title page. Drawn with Cairo onto PDF pages.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "exchange/page_image.h"

namespace exchange {

// A4 turned on its side, in points: a 4:3 picture fills more of it than standing.
inline constexpr double kPaperWidth = 841.89;
inline constexpr double kPaperHeight = 595.28;

struct PaperBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};
// Where the picture lies on its page, in points from the top left.
PaperBox PictureBox();

struct PicturePage {
  Frame frame;       // the picture, 320x200
  std::string name;  // as the name field shows it; may be empty
  std::string date;  // as the caption shows it
};

// A date as the caption gives it ("3 January 2027"), in the local time zone.
std::string CaptionDate(int64_t secondsSinceEpoch);

// PDF pages into whatever `write` puts them (false from it fails the whole).
class PdfPages {
 public:
  using Writer = std::function<bool(const unsigned char* data, size_t size)>;
  explicit PdfPages(Writer write);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  void AddPicture(const PicturePage& page);
  // A big title and the lines under it.
  void AddTitle(const std::string& title, const std::vector<std::string>& lines);
  // Ends the document; false with `error` set when anything went wrong.
  bool Finish(std::string& error);

 private:
  static cairo_status_t WriteThrough(void* self, const unsigned char* data, unsigned int size);

  Writer write_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
  bool finished_ = false;
};

// Hands back what Cairo and the font library keep for text between documents; after it, no
// page may be laid out while it runs. For a program's end, so a leak check sees real leaks only.
void ReleasePageFonts();

// A one-page PDF of the picture, as a print job takes it.
bool PicturePdf(const PicturePage& page, std::vector<unsigned char>& pdf, std::string& error);

}  // namespace exchange
