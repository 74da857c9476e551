#pragma once
// The picture one of its plane files stands for, as a file manager or a thumbnailer hands
// over a single file of the four.
#include <optional>
#include <string>
#include <string_view>

#include "pictures/pictures.h"

namespace pictures {

// The most characters a picture's name has: the name field's width.
inline constexpr int kLongestPictureName = 7;

// Whether a picture can have this name: 1-7 characters of "?", "@" and "A"-"Z", the ones the
// name field types.
bool IsPictureName(std::string_view name);

struct PictureAt {
  std::string folder;  // the path's folder as written; "." when it names none
  std::string name;    // the picture's name, which LOAD reads the four files by
};
// The picture whose plane file the path names: a last part NAMEk.GRA (or another extension),
// k 0-3 and NAME a picture's name, letters as they are (LOAD reads CAT0.GRA, never cat0.gra).
// None otherwise.
std::optional<PictureAt> PictureOfPlaneFile(std::string_view path,
                                            std::string_view extension = kPictureExtension);

}  // namespace pictures
