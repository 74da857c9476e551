#pragma once
// Pictures of the screen as PNG files, in the palette's colours.
#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace exchange {

// Each false with `error` set when the file cannot be written.
// A 320x200 image as the presenter builds it (0xAARRGGBB, row by row).
bool WriteArgbPng(const std::string& path, const uint32_t* argb, std::string& error);
// The display's visual page.
bool WriteVisualPagePng(const std::string& path, std::string& error);
// Four planes, with the pointer's arrow drawn where the window would draw it.
bool WritePlanesPng(const machine::PlaneView& planes, bool arrowVisible, int arrowX, int arrowY,
                    const std::string& path, std::string& error);

}  // namespace exchange
