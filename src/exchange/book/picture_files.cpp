/*
 * Lists the current folder's saved pictures and reads their pixels for the pages made from them.
 * Reading goes through page 0 of the display: the page is blanked, the picture loaded and the
 * result copied out as a frame.
 */
#include "exchange/book/picture_files.h"

#include "core/failure.h"
#include "display/display.h"
#include "pictures/picture_list.h"
#include "pictures/pictures.h"

namespace exchange {

namespace {

// Drops the fraction: 1,999,999 microseconds give 1 second.
int64_t Seconds(int64_t microseconds) { return microseconds / 1'000'000; }

}  // namespace

std::vector<SavedPicture> FolderPictures() {
  std::vector<pictures::ListedPicture> listed = pictures::ListPictureFiles();
  pictures::SortNewestFirst(listed);
  std::vector<SavedPicture> found;
  found.reserve(listed.size());
  for (const pictures::ListedPicture& picture : listed)
    found.push_back({picture.name, Seconds(picture.savedMicroseconds)});
  return found;
}

std::optional<SavedPicture> FolderPicture(const std::string& name) {
  const std::optional<int64_t> at = pictures::PictureFileTime(name);
  if (!at) return std::nullopt;
  return SavedPicture{name, Seconds(*at)};
}

// Overwrites page 0 and does not restore it, even on failure. `frame` is assigned only on success.
bool ReadPicture(const std::string& name, Frame& frame, std::string& error) {
  // Black underneath, as LOAD clears the screen, for a plane file shorter than a plane.
  display::State().pages[0] = display::Page{};
  try {
    pictures::PreviewPlanePicture(name, pictures::kPictureExtension);
  } catch (const core::Failure& failure) {
    error = "cannot read the picture " + name + ": " + failure.Described();
    return false;
  }
  frame = PageFrame(0);
  return true;
}

bool PageOf(const SavedPicture& picture, PicturePage& page, std::string& error) {
  // Name and date are filled in even when reading the pixels then fails.
  page.name = picture.name;
  page.date = CaptionDate(picture.savedAt);
  return ReadPicture(picture.name, page.frame, error);
}

}  // namespace exchange
