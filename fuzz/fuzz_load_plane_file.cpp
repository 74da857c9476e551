// Plane files of any bytes, loaded alone and as a four-file picture. The input is the file;
// F0.GRA, F1.GRA and F3.GRA are one file under three names and F2.GRA is the input less its
// last byte, so a good plane file also takes the picture load down its path of a failure in
// plane 2. A file error is an answer, but only the right one: each load is checked against
// the format read here on its own, and a byte changed outside page 0's planes is a fault.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "display/display.h"
#include "machine/headless/headless_machine.h"
#include "pictures/pictures.h"
#include "work_folder.h"

namespace {

constexpr uint8_t kPattern = 0xA5;  // every page byte before a load

using fuzz_support::EnterWork;
using fuzz_support::Fault;
using fuzz_support::LeaveWork;

void WriteWhole(const char* name, const uint8_t* data, size_t size) {
  const int fd = ::open(name, O_WRONLY | O_TRUNC);
  if (fd < 0) Fault();
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) Fault();
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

// The data a plane file holds, or nothing when it is not one.
std::optional<std::vector<uint8_t>> Expected(const uint8_t* data, size_t size) {
  if (size < 7 || data[0] != 0xFD) return std::nullopt;
  const size_t length = data[5] | data[6] << 8;
  if (length > 8000 || size < 7 + length) return std::nullopt;
  return std::vector<uint8_t>(data + 7, data + 7 + length);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  machine::Install(std::make_unique<machine::HeadlessMachine>());
  fuzz_support::MakeWorkFolder("planes");
  EnterWork();
  for (const char* name : {"F0.GRA", "F2.GRA"}) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) std::abort();
    ::close(fd);
  }
  if (::link("F0.GRA", "F1.GRA") != 0 || ::link("F0.GRA", "F3.GRA") != 0) std::abort();
  LeaveWork();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterWork();
  WriteWhole("F0.GRA", data, size);
  WriteWhole("F2.GRA", data, size == 0 ? 0 : size - 1);
  const auto whole = Expected(data, size);
  const auto lessOne = Expected(data, size == 0 ? 0 : size - 1);

  try {
    const std::vector<uint8_t> loaded = pictures::LoadPlaneFile("F0.GRA");
    if (!whole || loaded != *whole) Fault();
  } catch (const core::Failure& failure) {
    if (whole || failure.code() != core::kBadFileMode) Fault();
  }

  display::Reset();
  display::ChooseScreenPages();
  display::DisplayState& s = display::State();
  for (auto& page : s.pages)
    for (auto& plane : page.plane) std::memset(plane.data(), kPattern, plane.size());
  const display::Page before = s.pages[0];

  // What the picture load must leave: each good plane's data at its start, up to the first
  // file that is no plane file.
  display::Page expected = before;
  bool fails = false;
  for (int k = 0; k < display::kPlaneCount; ++k) {
    const auto& file = k == 2 ? lessOne : whole;
    if (!file) {
      fails = true;
      break;
    }
    std::copy(file->begin(), file->end(), expected.plane[k].begin());
  }
  try {
    pictures::LoadPlanePicture("F", ".GRA");
    if (fails) Fault();
  } catch (const core::Failure& failure) {
    if (!fails || failure.code() != core::kBadFileMode) Fault();
  }
  if (!(s.pages[0] == expected)) Fault();
  for (int p = 1; p < display::kPageCount; ++p)
    if (!(s.pages[p] == before)) Fault();
  LeaveWork();
  return 0;
}
