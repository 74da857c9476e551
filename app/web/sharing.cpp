// The web app's sharing buttons, as functions its script calls: the picture as quortel-export
// draws it, for a PNG the browser encodes (the current one, or any saved one for the ZIP of them
// all), and an image the browser decoded, fitted as quortel-import fits a PNG and handed to the
// program, which puts it in place at its main loop.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "exchange/exchange_command_line.h"
#include "exchange/page_image.h"
#include "exchange/picture_fit.h"
#include "machine/machine.h"
#include "pictures/picture_list.h"
#include "pictures/picture_of_file.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace {

struct Sharing {
  exchange::ImagePixels picture;               // the last picture asked for
  std::vector<pictures::ListedPicture> saved;  // the last list of the folder's pictures
  std::vector<uint8_t> image;                  // an image the browser is handing over
  int imageWidth = 0;
  int imageHeight = 0;
};

Sharing& State() {
  static Sharing sharing;
  return sharing;
}

// The frame as quortel-export --scale N writes it (0: 320x200), as RGBA pixels row by row, kept
// in State().picture. Null for a scale out of range or without the memory for it.
template <typename MakeFrame>
const uint8_t* SharedPixels(int scale, MakeFrame makeFrame) {
  if (scale < 0 || scale > exchange::kLargestScale) return nullptr;
  exchange::PngOptions options = exchange::ExportPngOptions(scale);
  options.colours = exchange::PngColours::Rgba;
  exchange::ImagePixels& picture = State().picture;
  try {
    exchange::ImageOf(makeFrame(), options, picture);
  } catch (const std::bad_alloc&) {
    picture = {};
    return nullptr;
  }
  return picture.bytes.data();
}

// Picture `index` of the last list of the folder, or null past its end.
const pictures::ListedPicture* Listed(int index) {
  const std::vector<pictures::ListedPicture>& list = State().saved;
  return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[index] : nullptr;
}

}  // namespace

extern "C" {

// The current picture as quortel-export --scale N writes it (0: 320x200, a pixel for each),
// as RGBA pixels row by row; they stay until the next call. Null for a scale out of range or
// without the memory for it.
EMSCRIPTEN_KEEPALIVE const uint8_t* quortel_share_picture(int scale) {
  return SharedPixels(scale, [] { return exchange::PageFrame(shell::kPicturePage); });
}
EMSCRIPTEN_KEEPALIVE int quortel_share_picture_width() { return State().picture.width; }
EMSCRIPTEN_KEEPALIVE int quortel_share_picture_height() { return State().picture.height; }

// Lists the pictures folder's pictures, newest first, as LOAD's chooser lists them; the list
// stays until the next call. Their count.
EMSCRIPTEN_KEEPALIVE int quortel_share_list_saved() {
  std::vector<pictures::ListedPicture>& list = State().saved;
  try {
    list = pictures::ListPictures();
  } catch (const std::bad_alloc&) {
    list = {};
  }
  return static_cast<int>(list.size());
}

// Picture `index` of that list: its name ("" past the end) and when it was saved, in
// milliseconds since the epoch.
EMSCRIPTEN_KEEPALIVE const char* quortel_share_saved_name(int index) {
  const pictures::ListedPicture* picture = Listed(index);
  return picture ? picture->name.c_str() : "";
}
EMSCRIPTEN_KEEPALIVE double quortel_share_saved_time(int index) {
  const pictures::ListedPicture* picture = Listed(index);
  return picture ? static_cast<double>(picture->savedMicroseconds / 1000) : 0;
}

// That picture as quortel-export NAME writes it, as quortel_share_picture gives the current one.
// Its files are read as they stand into planes of its own, so neither the screen nor any page
// changes. Null past the end, for a name no picture can have, or a picture that cannot be read.
EMSCRIPTEN_KEEPALIVE const uint8_t* quortel_share_saved_picture(int index) {
  const pictures::ListedPicture* picture = Listed(index);
  if (!picture || !pictures::IsPictureName(picture->name)) return nullptr;
  try {
    const pictures::PicturePlanes planes = pictures::ReadPicturePlanes(picture->name);
    return SharedPixels(0, [&] {
      machine::PlaneView view;
      for (int k = 0; k < display::kPlaneCount; ++k) view.plane[k] = planes[k].data();
      return exchange::FrameOf(view);
    });
  } catch (const std::exception&) {
    // A file error (core::Failure) or no memory for the planes.
    return nullptr;
  }
}

// The name in the name field, for the file's ("" when there is none).
EMSCRIPTEN_KEEPALIVE const char* quortel_share_picture_name() {
  return shell::State().pictureName.c_str();
}

// Room for a decoded image of width x height RGBA pixels (not premultiplied). Null when it is
// empty, larger than quortel-import takes, or there is no memory for it.
EMSCRIPTEN_KEEPALIVE uint8_t* quortel_share_image_room(int width, int height) {
  Sharing& s = State();
  s.image = {};
  if (width <= 0 || height <= 0 ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > exchange::kLargestImport)
    return nullptr;
  try {
    s.image.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  s.imageWidth = width;
  s.imageHeight = height;
  return s.image.data();
}

// The image in that room, shown over white, fitted onto a page and offered to the program;
// it replaces an offer not yet taken. 0 when there was no room or no memory to fit it.
EMSCRIPTEN_KEEPALIVE int quortel_share_open_image() {
  Sharing& s = State();
  if (s.image.empty()) return 0;
  try {
    exchange::OverWhite(s.image.data(), s.image.size() / 4);
    const exchange::PageColours colours =
        exchange::FitToPage({s.image.data(), s.imageWidth, s.imageHeight, 4});
    const auto picture = std::make_unique<machine::HostPicture>();
    std::copy(colours.begin(), colours.end(), picture->colours.begin());
    machine::Host().Pictures().Offer(*picture);
  } catch (const std::bad_alloc&) {
    s.image = {};
    return 0;
  }
  s.image = {};
  return 1;
}

// Whether an offered image still waits for the program (it takes it at its main loop).
EMSCRIPTEN_KEEPALIVE int quortel_share_image_waiting() {
  return machine::Host().Pictures().Waiting() ? 1 : 0;
}
}
