/*
 * Installs a headless machine, its step timer driving the sound player, before any test runs.
 */
#include <gtest/gtest.h>

#include "machine/headless/headless_machine.h"
#include "sound/sound.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  auto host = std::make_unique<machine::HeadlessMachine>();
  host->SetStepTimerHandler(&sound::Player());
  machine::Install(std::move(host));
  return RUN_ALL_TESTS();
}
