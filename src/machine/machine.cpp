#include "machine/machine.h"

#include <cstdio>
#include <cstdlib>

namespace machine {

namespace {
std::unique_ptr<Machine>& Installed() {
  static std::unique_ptr<Machine> machine;
  return machine;
}
}  // namespace

Machine& Host() {
  auto& machine = Installed();
  if (!machine) {
    // A program that draws before choosing its host is broken, not unlucky.
    std::fputs("quortel: no machine installed\n", stderr);
    std::abort();
  }
  return *machine;
}

void Install(std::unique_ptr<Machine> machine) { Installed() = std::move(machine); }

}  // namespace machine
