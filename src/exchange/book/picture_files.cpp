#include "exchange/book/picture_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "core/failure.h"
#include "display/display.h"
#include "pictures/picture_of_file.h"
#include "pictures/pictures.h"

namespace exchange {

namespace {

std::optional<int64_t> SavedAt(const std::string& name) {
  struct stat info {};
  const std::string plane0 = pictures::PlaneFileName(name, 0, pictures::kPictureExtension);
  if (lstat(plane0.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<int64_t>(info.st_mtime);
}

}  // namespace

std::vector<SavedPicture> FolderPictures() {
  std::vector<SavedPicture> found;
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir("."), closedir);
  if (!folder) return found;
  while (const dirent* entry = readdir(folder.get())) {
    const std::optional<pictures::PictureAt> picture = pictures::PictureOfPlaneFile(entry->d_name);
    // Each picture once, by its plane 0 file.
    if (!picture ||
        entry->d_name != pictures::PlaneFileName(picture->name, 0, pictures::kPictureExtension))
      continue;
    if (const std::optional<int64_t> at = SavedAt(picture->name))
      found.push_back({picture->name, *at});
  }
  std::sort(found.begin(), found.end(), [](const SavedPicture& a, const SavedPicture& b) {
    return a.savedAt != b.savedAt ? a.savedAt > b.savedAt : a.name < b.name;
  });
  return found;
}

std::optional<SavedPicture> FolderPicture(const std::string& name) {
  const std::optional<int64_t> at = SavedAt(name);
  if (!at) return std::nullopt;
  return SavedPicture{name, *at};
}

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
  page.name = picture.name;
  page.date = CaptionDate(picture.savedAt);
  return ReadPicture(picture.name, page.frame, error);
}

}  // namespace exchange
