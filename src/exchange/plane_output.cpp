/*
 * Splits a base path into folder, stem and extension, asks whether each plane file may be
 * replaced, then saves from inside that folder. Failures from each stage end as one message with
 * the same prefix.
 */
#include "exchange/plane_output.h"

#include <filesystem>

#include "core/failure.h"
#include "exchange/in_folder.h"
#include "exchange/output_file.h"
#include "pictures/pictures.h"

namespace exchange {

bool SavePlanesAs(const std::string& base, std::string& error) {
  const std::filesystem::path path(base);
  std::string stem = path.filename().string(), extension(pictures::kPictureExtension);
  // The last dot counts: A.B.ART gives stem A.B and extension .ART.
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos) {
    extension = stem.substr(dot);
    stem.resize(dot);
  }
  const auto fail = [&](const std::string& why) {
    error = "cannot write " + base + ": " + why;
    return false;
  };
  // Every target is checked before the save starts, so a refusal for the last plane comes before
  // the first is written.
  for (int k = 0; k < machine::kPlaneCount; ++k) {
    std::string why;
    if (!MayReplace((path.parent_path() / pictures::PlaneFileName(stem, k, extension)).string(),
                    why))
      return fail(why);
  }
  std::string problem, why;
  const bool entered = InFolder(
      path.parent_path().string(),
      [&] {
        // Caught inside the step, a save failure reaches the caller as text, apart from a folder
        // failure in `why`.
        try {
          pictures::SavePlanePicture(stem, extension);
        } catch (const core::Failure& failure) {
          problem = failure.what();
        }
      },
      why);
  if (!entered) return fail(why);
  if (!problem.empty()) return fail(problem);
  return true;
}

}  // namespace exchange
