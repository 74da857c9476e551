// Which names are taken, and how the operating system's errors become file errors.
#include <cerrno>

#include "core/failure.h"
#include "pictures/pictures.h"

namespace pictures {

void CheckFileName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
    core::Fail(core::kBadFileName);
}

int FileErrorCode(int error, FileStep step) {
  // A read or a write that goes wrong is told by what it was doing, whatever the cause.
  if (step == FileStep::Read) return core::kBadFileMode;
  if (step == FileStep::Write) return core::kDiskFull;
  switch (error) {
    case ENOENT:
      // Only opening to read names a file that must already be there; otherwise the
      // directory is what is missing (the current one, removed under us).
      return step == FileStep::Open ? core::kFileNotFound : core::kPathNotFound;
    case ENOTDIR:
      return core::kPathNotFound;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return core::kDiskFull;
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL:
      return core::kBadFileName;
    case EMFILE:
    case ENFILE:
      return core::kTooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return core::kPermissionDenied;
    default:
      return core::kPathFileAccessError;
  }
}

void FailFileError(int error, FileStep step) { core::Fail(FileErrorCode(error, step)); }

}  // namespace pictures
