#pragma once
// Each test works in a fresh directory of its own, made the current one, and removed after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "display/display.h"
#include "display_fixture.h"
#include "temp_folder.h"

using Bytes = std::vector<uint8_t>;

class PictureDirTest : public DisplayTest {
 protected:
  // The names in the current directory.
  static std::set<std::string> Entries() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.insert(entry.path().filename().string());
    return names;
  }

  static Bytes ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // A plane file's bytes: a header as given, then the data.
  static Bytes PlaneFile(uint16_t length, const Bytes& data, uint8_t id = 0xFD,
                         uint16_t segment = 0xA000, uint16_t offset = 0) {
    Bytes bytes{id,
                static_cast<uint8_t>(segment & 0xFF),
                static_cast<uint8_t>(segment >> 8),
                static_cast<uint8_t>(offset & 0xFF),
                static_cast<uint8_t>(offset >> 8),
                static_cast<uint8_t>(length & 0xFF),
                static_cast<uint8_t>(length >> 8)};
    bytes.resize(bytes.size() + data.size());
    std::copy(data.begin(), data.end(), bytes.end() - data.size());
    return bytes;
  }

  static Bytes RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
  }

  // Every byte of page 0, the spare ones behind each plane included, from a seed.
  static void FillPage0(unsigned seed) {
    std::mt19937 random(seed);
    for (auto& plane : display::State().pages[0].plane)
      for (uint8_t& b : plane) b = static_cast<uint8_t>(random());
  }

 private:
  ScopedTempFolder dir_{"quortel-pictures", ScopedTempFolder::Current::Enter};
};
