#pragma once
// The pictures of a folder as the art book and the export of all of them take them: each
// picture's name and when it was saved, and its pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exchange/book/picture_page.h"

namespace exchange {

struct SavedPicture {
  std::string name;
  int64_t savedAt = 0;  // seconds since the epoch: when its plane files were last written
};

// Every picture of the current folder, newest first, as the picture chooser lists them.
std::vector<SavedPicture> FolderPictures();
// The named one of the current folder; none when it has no plane file.
std::optional<SavedPicture> FolderPicture(const std::string& name);

// The picture's pixels, as quortel-export reads them; false with `error` set when its files
// cannot be read.
bool ReadPicture(const std::string& name, Frame& frame, std::string& error);

// The page the picture makes: its pixels, name and date.
bool PageOf(const SavedPicture& picture, PicturePage& page, std::string& error);

}  // namespace exchange
