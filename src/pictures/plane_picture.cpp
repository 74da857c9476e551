// A picture as four plane files of page 0: saving them as one set, loading them plane by plane.
#include <algorithm>
#include <array>
#include <vector>

#include "core/failure.h"
#include "display/display.h"
#include "pictures/pictures.h"

namespace pictures {

namespace {

// The base must itself be a plain name: every file of the picture then is one too, and an
// empty or dot-only base does not slip through as "0.GRA" or "..0.GRA".
std::array<std::string, display::kPlaneCount> PictureFileNames(std::string_view base,
                                                               std::string_view extension) {
  CheckFileName(base);
  std::array<std::string, display::kPlaneCount> names;
  for (int k = 0; k < display::kPlaneCount; ++k) {
    names[k] = PlaneFileName(base, k, extension);
    CheckFileName(names[k]);
  }
  return names;
}

}  // namespace

std::string PlaneFileName(std::string_view base, int k, std::string_view extension) {
  if (k < 0 || k >= display::kPlaneCount) core::Fail(core::kIllegalFunctionCall);
  std::string name(base);
  name += static_cast<char>('0' + k);
  name += extension;
  return name;
}

namespace {

void SavePlanes(std::string_view base, std::string_view extension, const FileToSave* beside) {
  const auto names = PictureFileNames(base, extension);
  // Page 0 is the source whatever page is active or shown.
  std::array<std::vector<uint8_t>, display::kPlaneCount> bytes;
  std::vector<FileToSave> files;
  for (int k = 0; k < display::kPlaneCount; ++k) {
    bytes[k] = PlaneFileBytes(display::ReadPagePlane(0, k));
    files.push_back({names[k], bytes[k]});
  }
  if (beside) files.push_back(*beside);
  SaveFileSet(files);
}

}  // namespace

void SavePlanePicture(std::string_view base, std::string_view extension) {
  SavePlanes(base, extension, nullptr);
}

void SavePlanePicture(std::string_view base, std::string_view extension, const FileToSave& beside) {
  SavePlanes(base, extension, &beside);
}

namespace {

void ReadPlanes(const std::array<std::string, display::kPlaneCount>& names) {
  for (int k = 0; k < display::kPlaneCount; ++k) {
    const std::vector<uint8_t> data = LoadPlaneFile(names[k]);
    // A short file replaces the start of its plane; the rest keeps what it had.
    display::Plane plane = display::ReadPagePlane(0, k);
    std::copy(data.begin(), data.end(), plane.begin());
    display::WritePagePlane(0, k, plane);
  }
}

}  // namespace

void LoadPlanePicture(std::string_view base, std::string_view extension) {
  const auto names = PictureFileNames(base, extension);
  RecoverFileSet(names);
  ReadPlanes(names);
}

void PreviewPlanePicture(std::string_view base, std::string_view extension) {
  ReadPlanes(PictureFileNames(base, extension));
}

}  // namespace pictures
