#include "machine/host/window_mapping.h"

#include <gtest/gtest.h>

#include <climits>

using machine::DrawRect;
using machine::FitPicture;
using machine::PicturePoint;
using machine::WindowScaleToFit;
using machine::WindowToPicture;

TEST(WindowMapping, FitPictureIsTheLargestCentred4To3Rectangle) {
  struct Case {
    int w, h;
    DrawRect rect;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},  // exactly 4:3
      {1280, 960, {0, 0, 1280, 960}},
      {800, 480, {80, 0, 640, 480}},  // bars left and right
      {640, 600, {0, 60, 640, 480}},  // bars above and below
      {1920, 1080, {240, 0, 1440, 1080}},
      {1001, 750, {0, 0, 1000, 750}},  // an odd spare pixel stays on the right
      {101, 100, {0, 12, 101, 75}},    // 75.75 rounds down to fit
      {900, 400, {183, 0, 533, 400}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitPicture(c.w, c.h), c.rect) << c.w << "x" << c.h;
  }
}

TEST(WindowMapping, WindowScaleIsTheLargestWholeScaleThatFits) {
  struct Case {
    int w, h, scale;
  };
  const Case cases[] = {
      {1280, 1024, 4}, {800, 600, 2}, {1920, 1040, 4}, {1920, 1200, 5}, {1600, 1199, 4},
      {3840, 2160, 9}, {640, 480, 2}, {639, 479, 1},   {100, 100, 1},   {0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowScaleToFit(c.w, c.h), c.scale) << c.w << "x" << c.h;
  }
}

TEST(WindowMapping, A640By480WindowHalvesAcrossAndMapsRowsByCentres) {
  const DrawRect rect = FitPicture(640, 480);
  for (int wx = 0; wx < 640; ++wx) EXPECT_EQ(WindowToPicture(wx, 0, rect).x, wx / 2) << wx;
  // 480 rows onto 200: each picture row takes two or three window rows, in order, all used.
  int previous = 0;
  for (int wy = 0; wy < 480; ++wy) {
    const int y = WindowToPicture(0, wy, rect).y;
    EXPECT_TRUE(y == previous || y == previous + 1) << wy;
    previous = y;
  }
  EXPECT_EQ(previous, machine::kPageHeight - 1);
  struct Case {
    int wy, y;
  };
  for (const Case c :
       {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{4, 1}, Case{5, 2}, Case{479, 199}}) {
    EXPECT_EQ(WindowToPicture(0, c.wy, rect).y, c.y) << c.wy;
  }
}

TEST(WindowMapping, WindowToPictureUsesPixelCentresAndClampsOutside) {
  struct Case {
    int wx, wy;
    DrawRect rect;
    PicturePoint point;
  };
  const DrawRect big{0, 0, 1280, 960};
  const DrawRect wide{80, 0, 640, 480};  // an 800x480 window
  const DrawRect odd{0, 12, 101, 75};    // a 101x100 window
  const Case cases[] = {
      {640, 480, big, {160, 100}},  // centre of the window: centre of the picture
      {639, 479, big, {159, 99}},
      {0, 0, big, {0, 0}},
      {1279, 959, big, {319, 199}},
      {0, 100, wide, {0, 41}},  // left letterbox bar
      {79, 100, wide, {0, 41}},
      {80, 100, wide, {0, 41}},  // first picture column
      {81, 100, wide, {0, 41}},
      {82, 100, wide, {1, 41}},
      {719, 479, wide, {319, 199}},  // last picture column
      {720, 0, wide, {319, 0}},      // right bar
      {799, 0, wide, {319, 0}},
      {-50, -50, wide, {0, 0}},  // outside the window, as while a button is held
      {10000, 10000, wide, {319, 199}},
      {INT_MIN / 4, INT_MAX / 4, wide, {0, 199}},
      {50, 0, odd, {160, 0}},        // top bar
      {50, 99, odd, {160, 199}},     // bottom bar
      {100, 86, odd, {318, 198}},    // last pixel inside: centres 100.5 of 101, 74.5 of 75
      {100, 87, odd, {318, 199}},    // first row of the bottom bar
      {0, 0, {0, 0, 0, 0}, {0, 0}},  // a window of no size maps to the corner
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowToPicture(c.wx, c.wy, c.rect), c.point) << c.wx << "," << c.wy;
  }
}
