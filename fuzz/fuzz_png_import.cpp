// PNG files of any bytes, imported onto page 0. A file that is no PNG, or a damaged one, is an
// error naming the file and why; a crash, a leak, or a failure without its reason is a fault.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "display/display.h"
#include "exchange/png/png_import.h"
#include "machine/headless/headless_machine.h"
#include "work_folder.h"

namespace {

std::string& FilePath() {
  static std::string path;
  return path;
}

void WriteWhole(const uint8_t* data, size_t size) {
  const int fd = ::open(FilePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  machine::Install(std::make_unique<machine::HeadlessMachine>());
  fuzz_support::MakeWorkFolder("png");
  FilePath() = fuzz_support::WorkFolder() + "/in.png";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteWhole(data, size);
  display::Reset();
  display::ChooseScreenPages();
  std::string error;
  if (!exchange::ReadPngOntoPage(FilePath(), error)) {
    if (!error.starts_with(FilePath() + ": ") || error.size() == FilePath().size() + 2)
      std::abort();
    return 0;
  }
  if (!error.empty()) std::abort();
  return 0;
}
