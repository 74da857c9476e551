#pragma once
// A picture's history as an animated GIF: each step a frame, at the PNG export's size and in
// its 16 colours, so the last frame is the exported PNG pixel for pixel.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pictures/history.h"

namespace exchange {

inline constexpr int kDefaultTimelapseSeconds = 10;
inline constexpr int kLongestTimelapseSeconds = 3600;
inline constexpr int kHeldCentiseconds = 200;         // the finished picture at the end
inline constexpr int kShortestFrameCentiseconds = 2;  // what viewers show as given

// The steps a time-lapse of `steps` steps over `seconds` shows (all, or as many as fit evenly,
// the last always among them) and each one's time in centiseconds: together `seconds`, then
// the last held kHeldCentiseconds.
struct TimelapseFrame {
  size_t step = 0;
  int centiseconds = 0;
};
std::vector<TimelapseFrame> TimelapseFrames(size_t steps, int seconds);

// The GIF of a history at `scale` (0 or 1-10, as ExportPngOptions takes it). `progress` is
// told each frame done and the number of frames.
std::vector<uint8_t> TimelapseGif(const pictures::History& history, int scale, int seconds,
                                  const std::function<void(size_t, size_t)>& progress = {});

// The time-lapse of the picture being drawn: its history up to the picture now on `page`.
std::vector<uint8_t> CurrentPictureTimelapseGif(int page, int scale, int seconds);

// The history of the picture NAME in the current folder, ending with its plane files' picture:
// its own history, or that picture alone where it has none. Fails as PreviewPlanePicture does.
pictures::History PictureFilesHistory(const std::string& name);

// quortel-export --timelapse: whether the command line asks for it, and the whole run.
bool AsksTimelapse(int argc, char** argv);
int ExportTimelapse(int argc, char** argv);

}  // namespace exchange
