// Commit records of any bytes, found by a start or by a LOAD. The input's first byte picks how:
// bit 0 gives the record a right checksum (else the bytes are the whole record), bit 1 the
// previous version's record name, bit 2 recovery of the one picture F instead of the whole
// folder. The rest is the record. The folder holds the picture F, a new and an old file of
// the temporaries' form for each plane, a link of that form, another file and another
// picture's temporary. Whatever the record says, a plane file may only become one of its own
// plane's files or go, never a link or another plane's or file's bytes; the other file stays
// as it is, and LOAD of one picture leaves other pictures' temporaries.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/failure.h"
#include "machine/headless/headless_machine.h"
#include "pictures/pictures.h"
#include "work_folder.h"

namespace {

using fuzz_support::Fault;

void Write(const std::string& name, const std::string& bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    Fault();
  ::close(fd);
}

// A file's bytes; "-" when it is not there, "link" when something else than a plain file is.
std::string Read(const std::string& name) {
  struct stat info;
  if (::lstat(name.c_str(), &info) != 0) return "-";
  if (!S_ISREG(info.st_mode)) return "link";
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  const int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0 || ::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    Fault();
  ::close(fd);
  return bytes;
}

std::string Plane(int k) { return "F" + std::to_string(k) + ".GRA"; }
// The plane's files of the temporaries' form: its new file and an old one moved aside.
std::string NewOf(int k) { return "." + Plane(k) + ".000000000000000" + std::to_string(k); }
std::string AsideOf(int k) { return "." + Plane(k) + ".00000000000000a" + std::to_string(k); }
const std::string kLink = ".F2.GRA.00000000000000ff";
const std::string kOther = "NOTES.TXT";
const std::string kOtherTemporary = ".G0.GRA.0000000000000001";

std::string Checksum(const std::string& bytes) {
  unsigned long long hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  char sum[18];
  std::snprintf(sum, sizeof sum, "%016llx\n", hash);
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  machine::Install(std::make_unique<machine::HeadlessMachine>());
  fuzz_support::MakeWorkFolder("record");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t how = data[0];
  std::string record(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (how & 1) record += Checksum(record);

  fuzz_support::EnterEmptyWork();
  for (int k = 0; k < 4; ++k) {
    Write(Plane(k), "old " + std::to_string(k));
    Write(NewOf(k), "new " + std::to_string(k));
    Write(AsideOf(k), "aside " + std::to_string(k));
  }
  Write(kOther, "notes");
  Write(kOtherTemporary, "another picture");
  if (::symlink(kOther.c_str(), kLink.c_str()) != 0) Fault();
  Write(how & 2 ? ".F0.GRA.commit" : ".F0.GRA.0123456789abcdef.commit", record);

  try {
    if (how & 4) {
      const std::string names[] = {Plane(0), Plane(1), Plane(2), Plane(3)};
      pictures::RecoverFileSet(names);
    } else {
      pictures::RecoverFileSets();
    }
  } catch (const core::Failure&) {
  }

  for (int k = 0; k < 4; ++k) {
    const std::string now = Read(Plane(k)), digit = std::to_string(k);
    if (now != "-" && now != "old " + digit && now != "new " + digit && now != "aside " + digit)
      Fault();
  }
  if (Read(kOther) != "notes") Fault();
  if ((how & 4) && Read(kOtherTemporary) != "another picture") Fault();
  fuzz_support::LeaveWork();
  return 0;
}
