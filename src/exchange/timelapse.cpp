/*
 * Turns a picture's history of steps into an animated GIF held in memory, and for the command line
 * writes it to a file. TimelapseFrames first picks which steps are shown and for how long;
 * TimelapseGif then replays the history once, and FrameMaker scales each picked step for the
 * encoder. That single pass works only because the picked steps come in rising order. The history
 * comes either from the running program, with the current page added, or from picture files, which
 * are loaded through page 0 and replace what was there.
 */
#include "exchange/timelapse.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "arguments/option_table.h"
#include "core/failure.h"
#include "exchange/exchange_command_line.h"
#include "exchange/gif.h"
#include "exchange/output_file.h"
#include "exchange/page_image.h"
#include "exchange/picture_exchange.h"
#include "machine/pc/screen_format.h"
#include "pictures/pictures.h"

namespace exchange {

namespace {

constexpr std::string_view kSwitch = "--timelapse";

// The view points into `planes` and copies nothing, so it must not outlive them.
machine::PlaneView ViewOf(const pictures::Planes& planes) {
  machine::PlaneView view;
  for (int k = 0; k < display::kPlaneCount; ++k) view.plane[k] = planes[k].data();
  return view;
}

// A step's picture at the export's size, in palette indices: the picture's own pixels as the
// PNG export takes them, then spread over the size the way it spreads them.
class FrameMaker {
 public:
  explicit FrameMaker(int scale) : options_(ExportPngOptions(scale)) {
    width_ = options_.pngWidth > 0 ? options_.pngWidth : options_.width;
    height_ = options_.pngHeight > 0 ? options_.pngHeight : options_.height;
    // Worked out once for all frames: the source column for each output column, and below it the
    // source row for each output row.
    columns_ = SourcePixels(0, options_.width, width_);
    rows_ = SourcePixels(0, options_.height, height_);
    scaled_.resize(static_cast<size_t>(width_) * height_);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The span returned looks into scaled_, which the next call overwrites, so a frame must be used
  // before another is made.
  std::span<const uint8_t> Make(const pictures::Planes& planes) {
    PngOptions own = options_;
    // With the PNG size cleared, ImageOf gives the picture's own pixels, which is what columns_
    // and rows_ index; an image already spread would be scaled twice.
    own.pngWidth = own.pngHeight = 0;
    // Every pixel of a picture is one of the 16 colours.
    if (!ImageOf(FrameOf(ViewOf(planes)), own, image_)) core::Fail(core::kIllegalFunctionCall);
    uint8_t* out = scaled_.data();
    for (const int y : rows_) {
      const uint8_t* row = image_.bytes.data() + static_cast<size_t>(y) * image_.width;
      for (const int x : columns_) *out++ = row[x];
    }
    return scaled_;
  }

 private:
  PngOptions options_;
  int width_ = 0, height_ = 0;
  std::vector<int> columns_, rows_;
  ImagePixels image_;
  std::vector<uint8_t> scaled_;
};

}  // namespace

std::vector<TimelapseFrame> TimelapseFrames(size_t steps, int seconds) {
  std::vector<TimelapseFrame> frames;
  if (steps == 0) return frames;
  // The steps before the last share the seconds, each at least the shortest time.
  const int64_t total = int64_t{seconds} * 100;
  // The return above keeps this from wrapping round at 0 steps. With one step it is 0, the loop is
  // skipped and only the held frame remains.
  const size_t before = steps - 1;
  const size_t shown =
      std::min<size_t>(before, static_cast<size_t>(total / kShortestFrameCentiseconds));
  for (size_t i = 0; i < shown; ++i) {
    // Each frame ends where the next begins, so rounding loses no time: three frames in one second
    // last 33, 33 and 34 centiseconds, 100 together.
    const auto from = static_cast<int64_t>(i) * total / static_cast<int64_t>(shown);
    const auto to = static_cast<int64_t>(i + 1) * total / static_cast<int64_t>(shown);
    // As `shown` is never above `before`, the picked steps rise without repeats. With 1000 steps
    // before the last and room for 500 frames, they are 0, 2, 4 and so on to 998.
    frames.push_back({i * before / shown, static_cast<int>(to - from)});
  }
  frames.push_back({steps - 1, kHeldCentiseconds});
  return frames;
}

std::vector<uint8_t> TimelapseGif(const pictures::History& history, int scale, int seconds,
                                  const std::function<void(size_t, size_t)>& progress) {
  const std::vector<TimelapseFrame> frames = TimelapseFrames(history.Steps(), seconds);
  FrameMaker maker(scale);
  GifEncoder gif(maker.Width(), maker.Height());
  // A white picture has no steps, and is still a picture.
  if (frames.empty()) gif.AddFrame(maker.Make(history.Newest()), kHeldCentiseconds);
  // `step` counts every step replayed, `next` only the frames already made; steps that no frame
  // asks for pass by without being drawn.
  size_t step = 0, next = 0;
  history.ForEachStep([&](const pictures::Planes& planes) {
    for (; next < frames.size() && frames[next].step == step; ++next) {
      gif.AddFrame(maker.Make(planes), frames[next].centiseconds);
      if (progress) progress(next + 1, frames.size());
    }
    ++step;
  });
  return gif.Finish();
}

std::vector<uint8_t> CurrentPictureTimelapseGif(int page, int scale, int seconds) {
  pictures::History history = pictures::PictureHistory();
  pictures::Planes planes;
  for (int k = 0; k < display::kPlaneCount; ++k) planes[k] = display::ReadPagePlane(page, k);
  // Added after the recorded steps, so the GIF ends with the page as it now stands.
  history.Add(planes);
  return TimelapseGif(history, scale, seconds);
}

// Loads the picture onto page 0 and reads its planes back from there, so page 0 is overwritten.
// Where no history can be had, the picture alone becomes the history and the GIF is one still
// frame. A core::Failure from the loading goes through to the caller.
pictures::History PictureFilesHistory(const std::string& name) {
  pictures::PreviewPlanePicture(name, pictures::kPictureExtension);
  pictures::Planes planes;
  for (int k = 0; k < display::kPlaneCount; ++k) planes[k] = display::ReadPagePlane(0, k);
  std::optional<pictures::History> history = pictures::ReadHistory(name, planes);
  if (history) return std::move(*history);
  pictures::History alone;
  alone.Add(planes);
  return alone;
}

bool AsksTimelapse(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // After "--" the rest are operands, even one spelled like the switch.
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (argv[i] == kSwitch) return true;
  }
  return false;
}

namespace {

constexpr const char* kProgram = "quortel-export";
constexpr arguments::Operand kOperands[] = {
    {"NAME",
     "the picture NAME0.GRA ... NAME3.GRA and its history NAME.HST\n"
     "in the current folder (1-7 of A-Z, ? and @)"},
    {"OUT.gif", "the GIF to write (default NAME.gif)"},
};
const ExchangeCommand kCommand{
    {kProgram, "--timelapse [--scale N] [--seconds S] [--force] NAME [OUT.gif]",
     "How the picture was drawn, step by step, as an animated GIF in the 16 colours.\n"
     "The last frame is the picture as quortel-export NAME writes it.\n",
     kOperands, ""},
    "replace OUT.gif if it exists",
    "frames of 320N x 240N, pixels 1.2 times taller than wide\n"
    "as on the screen (N 1-10; without it 320x200)",
    1,
    2,
    0};

// A bar on standard error, where that is a terminal: a long history takes a moment.
class ProgressBar {
 public:
  ProgressBar() : shown_(::isatty(STDERR_FILENO) == 1) {}
  void operator()(size_t done, size_t of) {
    if (!shown_ || of < kLongHistory) return;
    constexpr size_t kWidth = 40;
    // 250 frames of 1000 fill 10 of the 40 places.
    const size_t filled = done * kWidth / of;
    // Redraws only when the bar grows, not for each frame. last_ starts at SIZE_MAX, which no
    // length equals, so the first call draws an empty bar.
    if (filled == last_ && done != of) return;
    last_ = filled;
    std::fprintf(stderr, "\r%s: [%s%s] %3zu%%", kProgram, std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done * 100 / of);
    if (done == of) std::fputc('\n', stderr);
    std::fflush(stderr);
  }

 private:
  static constexpr size_t kLongHistory = 100;
  bool shown_;
  size_t last_ = SIZE_MAX;
};

}  // namespace

int ExportTimelapse(int argc, char** argv) {
  ExchangeArguments args;
  int seconds = kDefaultTimelapseSeconds;
  using Values = std::span<const std::string>;
  // The --seconds handler writes to `seconds` by reference while the arguments are read; the
  // switch itself sets nothing, having already led here.
  const arguments::Option more[] = {
      {kSwitch, "", "write the picture's time-lapse", [](Values) { return arguments::Refusal(); }},
      {"--seconds", "S",
       "the whole history in S seconds (1-3600, default 10),\n"
       "then the finished picture for two",
       [&](Values v) {
         return arguments::IntegerValue(v[0], 1, kLongestTimelapseSeconds, seconds,
                                        arguments::IntegerForm::CLibrary);
       }},
  };
  if (const auto status = ReadExchangeArguments(argc, argv, kCommand, args, more)) return *status;
  const std::string out = args.operands.size() > 1 ? args.operands[1] : args.name + ".gif";
  // Checked before the history is read, so a refusal does not come after a long encoding.
  if (!args.force && PathExists(out)) return Refuse(kProgram, out + " exists; --force replaces it");

  pictures::History history;
  try {
    history = PictureFilesHistory(args.name);
  } catch (const core::Failure& failure) {
    return Refuse(kProgram, "cannot read the picture " + args.name + ": " + failure.Described());
  }
  ProgressBar bar;
  const std::vector<uint8_t> gif =
      TimelapseGif(history, args.scale, seconds, [&](size_t done, size_t of) { bar(done, of); });
  OutputFile file;
  std::string error;
  // Opened only now that the whole GIF is in memory, so a picture that cannot be read never gets
  // as far as the output.
  if (!file.Open(out, error)) return Refuse(kProgram, error);
  file.Write(gif.data(), gif.size());  // a failed write fails the commit
  if (!file.Commit(error)) return Refuse(kProgram, error);
  return 0;
}

}  // namespace exchange
