#pragma once
// The intro pictures the build draws, in a folder of their own made the current one, so that
// start-up can run its intro; and a key typed ahead that ends the intro's wait.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/machine.h"
#include "temp_folder.h"

// Copies MORVIX0.ART ... QUORTEL3.ART as the build drew them into `folder`.
inline void CopyIntroPictures(const std::filesystem::path& folder) {
  for (const char* base : {"MORVIX", "QUORTEL"})
    for (int k = 0; k < 4; ++k) {
      const std::string name = base + std::to_string(k) + ".ART";
      std::filesystem::copy_file(std::filesystem::path(QUORTEL_PICTURES_DIR) / name, folder / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
}

// For as long as it lives: the current folder holds the intro pictures, and the key buffer a
// key for the title to be left with.
class IntroPictures {
 public:
  IntroPictures() {
    CopyIntroPictures(folder_.Path());
    EXPECT_TRUE(machine::Host().Keys().Push(machine::CharacterKey(' ')));
  }

 private:
  ScopedTempFolder folder_{"quortel-intro", ScopedTempFolder::Current::Enter};
};
