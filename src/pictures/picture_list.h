#pragma once
// The pictures of the current folder, for a chooser: which there are, newest first, and each
// one's planes read without touching a page.
#include <array>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "machine/machine.h"

namespace pictures {

using machine::ListedPicture;

// Every picture that has at least one plane file (NAMEk.GRA, NAME a picture's name), its time
// the newest of those files'; newest first, names in order where the times are equal. The
// host's own lister is asked instead when it has one. Nothing is read but the folder.
std::vector<ListedPicture> ListPictures();
// The same from the current directory itself.
std::vector<ListedPicture> ListPictureFiles();

// The four planes of a picture as its files stand (a short file leaves the rest of its plane
// 0); fails with the file error of the first file that cannot be read.
using PicturePlanes = std::array<display::Plane, display::kPlaneCount>;
PicturePlanes ReadPicturePlanes(std::string_view base);

}  // namespace pictures
