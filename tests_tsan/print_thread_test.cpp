// The window's printer sends from a thread of its own while the program's thread hands it jobs
// and takes the outcomes. With no print system to reach (a server socket that is not there),
// every job comes back refused, each once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "printing/picture_printer.h"

namespace {

TEST(PrintThread, EveryJobHandedOverComesBackOnce) {
  const std::filesystem::path nowhere =
      std::filesystem::temp_directory_path() / "quortel-tsan-no-cups.sock";
  setenv("CUPS_SERVER", nowhere.c_str(), 1);
  setenv("CUPS_SERVERROOT", std::filesystem::temp_directory_path().c_str(), 1);
  constexpr int kJobs = 3;
  auto printer = printing::MakePicturePrinter("quortel-tsan", "", printing::Sending::InBackground);
  for (int k = 0; k < kJobs; ++k) printer->Print({display::Page{}, "CAT"});
  int refused = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (refused < kJobs && std::chrono::steady_clock::now() < give_up) {
    if (const std::optional<bool> taken = printer->TakeOutcome()) {
      EXPECT_FALSE(*taken);
      ++refused;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_EQ(refused, kJobs);
  EXPECT_FALSE(printer->TakeOutcome());
}

}  // namespace
