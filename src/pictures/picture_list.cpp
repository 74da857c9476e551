/*
 * Folds the plane files of the current folder into one entry for each picture name, then sorts the
 * entries. A lister supplied by the host replaces the folder scan but not the sort. Reading a
 * picture's planes is separate and needs no listing first.
 */
#include "pictures/picture_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "pictures/picture_of_file.h"
#include "pictures/pictures.h"

namespace pictures {

namespace {

int64_t ModifiedMicroseconds(const struct stat& info) {
  // Nanoseconds are cut, not rounded: 2 s and 1999 ns give 2000001.
  return int64_t{info.st_mtim.tv_sec} * 1'000'000 + info.st_mtim.tv_nsec / 1000;
}

}  // namespace

std::vector<ListedPicture> ListPictureFiles() {
  std::map<std::string, int64_t> newest;
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir("."), ::closedir);
  // A folder that cannot be opened gives an empty list, not a failure.
  if (folder) {
    while (const dirent* entry = ::readdir(folder.get())) {
      const std::optional<PictureAt> picture = PictureOfPlaneFile(entry->d_name);
      struct stat info;
      // A directory or a device of such a name is no picture (LOAD refuses it too).
      if (!picture || ::stat(entry->d_name, &info) != 0 || !S_ISREG(info.st_mode)) continue;
      // INT64_MIN lets the first file's time win, even one before 1970; later files can only raise
      // it.
      int64_t& time = newest.try_emplace(picture->name, INT64_MIN).first->second;
      time = std::max(time, ModifiedMicroseconds(info));
    }
  }
  std::vector<ListedPicture> list;
  list.reserve(newest.size());
  for (const auto& [name, time] : newest) list.push_back({name, time});
  return list;
}

std::vector<ListedPicture> ListPictures() {
  const machine::PictureLister& lister = machine::Host().Pictures().Lister();
  std::vector<ListedPicture> list = lister ? lister() : ListPictureFiles();
  std::stable_sort(list.begin(), list.end(), [](const ListedPicture& a, const ListedPicture& b) {
    return a.savedMicroseconds != b.savedMicroseconds ? a.savedMicroseconds > b.savedMicroseconds
                                                      : a.name < b.name;
  });
  return list;
}

PicturePlanes ReadPicturePlanes(std::string_view base) {
  CheckFileName(base);
  PicturePlanes planes{};
  for (int k = 0; k < display::kPlaneCount; ++k) {
    const std::vector<uint8_t> data = LoadPlaneFile(PlaneFileName(base, k, kPictureExtension));
    // The copy fits: LoadPlaneFile refuses a header length above one plane.
    std::copy(data.begin(), data.end(), planes[k].begin());
  }
  return planes;
}

}  // namespace pictures
