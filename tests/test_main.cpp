#include <gtest/gtest.h>

#include "machine/headless/headless_machine.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  machine::Install(std::make_unique<machine::HeadlessMachine>());
  return RUN_ALL_TESTS();
}
