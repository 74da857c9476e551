#include "exchange/plane_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/failure.h"
#include "exchange/output_file.h"
#include "pictures/pictures.h"

namespace exchange {

bool SavePlanesAs(const std::string& base, std::string& error) {
  const std::filesystem::path path(base);
  std::string stem = path.filename().string(), extension(pictures::kPictureExtension);
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos) {
    extension = stem.substr(dot);
    stem.resize(dot);
  }
  const auto fail = [&](const std::string& why) {
    error = "cannot write " + base + ": " + why;
    return false;
  };
  for (int k = 0; k < machine::kPlaneCount; ++k) {
    std::string why;
    if (!MayReplace((path.parent_path() / pictures::PlaneFileName(stem, k, extension)).string(),
                    why))
      return fail(why);
  }
  int home = -1;
  if (path.has_parent_path()) {
    home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (home < 0) return fail(std::strerror(errno));
    if (::chdir(path.parent_path().c_str()) != 0) {
      const int why = errno;
      ::close(home);
      return fail(std::strerror(why));
    }
  }
  std::string problem;
  try {
    pictures::SavePlanePicture(stem, extension);
  } catch (const core::Failure& failure) {
    problem = failure.what();
  }
  if (home >= 0) {
    const bool back = ::fchdir(home) == 0;
    ::close(home);
    if (!back) return fail("cannot enter the current folder again");
  }
  if (!problem.empty()) return fail(problem);
  return true;
}

}  // namespace exchange
