#pragma once
// A fresh headless machine, all run state as at the start, and a display in its mode, pages
// all 0, before each test.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <utility>

#include "core/failure.h"
#include "display/display.h"
#include "machine/headless/headless_machine.h"
#include "run_state.h"

class DisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    host = &FreshRun<machine::HeadlessMachine>();
    display::ChooseScreenPages();
  }

  machine::HeadlessMachine* host = nullptr;
};

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of the active page that is not colour `background`.
inline PixelSet PixelsNot(int background = 0) {
  PixelSet set;
  for (int y = 0; y < display::kHeight; ++y)
    for (int x = 0; x < display::kWidth; ++x)
      if (display::GetPixel(x, y) != background) set.insert({x, y});
  return set;
}

// The pixels of a row from x0 to x1, of a column from y0 to y1.
inline PixelSet Row(int y, int x0, int x1) {
  PixelSet s;
  for (int x = x0; x <= x1; ++x) s.insert({x, y});
  return s;
}
inline PixelSet Column(int x, int y0, int y1) {
  PixelSet s;
  for (int y = y0; y <= y1; ++y) s.insert({x, y});
  return s;
}

// All the pixels of the sets.
inline PixelSet Union(std::initializer_list<PixelSet> sets) {
  PixelSet all;
  for (const auto& s : sets) all.insert(s.begin(), s.end());
  return all;
}

// Runs `call`, expects the failure `code`.
template <typename Call>
void ExpectFailure(int code, Call&& call) {
  try {
    call();
    ADD_FAILURE() << "expected failure " << code;
  } catch (const core::Failure& failure) {
    EXPECT_EQ(failure.code(), code);
  }
}
