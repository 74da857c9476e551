// A picture's history as a child makes it: strokes, an undo, SAVE, LOAD in a new run, one more
// stroke, SAVE; then its time-lapse as quortel-export writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "command_run.h"
#include "file_contents.h"
#include "gif_frames.h"
#include "machine/pc/screen_format.h"
#include "pictures/history.h"
#include "program/png_pixels.h"
#include "program/program_driver.h"

namespace {

using program_test::Button;
using program_test::Session;
using shell::Control;
namespace fs = std::filesystem;

// Four boxes side by side; a step shows some of them.
constexpr program_test::At kBoxes[][2] = {
    {{20, 40}, {60, 80}}, {{100, 40}, {140, 80}}, {{180, 40}, {220, 80}}, {{100, 120}, {140, 160}}};

int Colour(const pictures::Planes& planes, int x, int y) {
  machine::PlaneView view;
  for (int k = 0; k < 4; ++k) view.plane[k] = planes[k].data();
  return machine::PlanePixel(view, x, y);
}

// Which boxes a picture shows, as "0101": box i drawn (black at its centre) or not (white).
std::string BoxesShown(const std::function<int(int, int)>& colour) {
  std::string shown;
  for (const auto& box : kBoxes) {
    const int c = colour((box[0].x + box[1].x) / 2, (box[0].y + box[1].y) / 2);
    shown += c == 15 ? '0' : c == 0 ? '1' : '?';
  }
  return shown;
}

std::vector<std::string> HistoryOf(const fs::path& file) {
  const std::string bytes = FileContents(file);
  const auto history = pictures::History::FromFileBytes(
      {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  if (!history) return {"no history"};
  std::vector<std::string> steps;
  history->ForEachStep([&](const pictures::Planes& p) {
    steps.push_back(BoxesShown([&](int x, int y) { return Colour(p, x, y); }));
  });
  return steps;
}

void Box(Session& s, int i) { s.Drag(kBoxes[i][0], kBoxes[i][1]).Wait(300); }

void Save(Session& s, const char* name) {
  s.Click(controls::ControlPoint(Control::NameField)).Wait(50).Type(name).Wait(100);
  s.Click(controls::ControlPoint(Control::Save)).Wait(1500);
}

struct Replayed {
  const char* what;
  std::function<void(Session&)> act;
  std::vector<std::string> history;  // after the act
};

}  // namespace

TEST(HistoryProgramTest, StepsAreKeptSavedAndContinued) {
  // Each run starts where the one before left the folder.
  const Replayed runs[] = {
      {"three boxes, an undo, SAVE",
       [](Session& s) {
         s.Click(controls::ControlPoint(Control::FilledRectangle)).Wait(program_test::kFeedbackMs);
         for (int i = 0; i < 3; ++i) Box(s, i);
         s.Click(60, 60, Button::Both).Wait(3000);
         s.RightClick(60, 60).Wait(500);
         Save(s, "CAT<Enter>");
       },
       {"1000", "1100", "1110", "1100"}},
      {"LOAD in a new run, one more box, SAVE",
       [](Session& s) {
         s.Click(controls::ControlPoint(Control::NameField)).Wait(50).Type("CAT<Enter>").Wait(100);
         s.Click(controls::ControlPoint(Control::Load)).Wait(1500);
         s.Click(controls::ControlPoint(Control::FilledRectangle)).Wait(program_test::kFeedbackMs);
         Box(s, 3);
         s.RightClick(60, 60).Wait(500);
         s.Click(controls::ControlPoint(Control::Save)).Wait(1500);
       },
       {"1000", "1100", "1110", "1100", "1101"}},
  };
  std::vector<std::pair<std::string, std::string>> files;  // carried from run to run
  for (const Replayed& run : runs) {
    SCOPED_TRACE(run.what);
    Session s;
    for (const auto& [name, bytes] : files) {
      std::FILE* f = std::fopen(s.File(name).c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    s.Start();
    run.act(s);
    const replay::RunOutcome& outcome = s.Run();
    ASSERT_EQ(outcome.end, replay::RunEnd::ScriptOver) << outcome.message;
    EXPECT_EQ(HistoryOf(s.File("CAT.HST")), run.history);
    files.clear();
    for (const char* name : {"CAT0.GRA", "CAT1.GRA", "CAT2.GRA", "CAT3.GRA", "CAT.HST"})
      files.emplace_back(name, FileContents(s.File(name)));
  }

  // The time-lapse of the history just saved: a frame a step, the last held, the last frame
  // the exported PNG; at a scale, and fitted into the seconds asked for.
  ScopedTempFolder folder("quortel-timelapse");
  for (const auto& [name, bytes] : files) {
    std::FILE* f = std::fopen((folder.Path() / name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  struct Export {
    std::string args;
    int width, height, seconds;
  };
  const Export exports[] = {{"", 320, 200, 10}, {"--scale 2 --seconds 3", 640, 480, 3}};
  for (const Export& e : exports) {
    SCOPED_TRACE(e.args);
    const std::string exporter = QUORTEL_EXPORT_BINARY;
    const CommandResult gif =
        RunCommandIn(folder.Path(), exporter + " --timelapse --force " + e.args + " CAT");
    ASSERT_EQ(gif.status, 0) << gif.err;
    const CommandResult png = RunCommandIn(
        folder.Path(), exporter + " --force " + e.args.substr(0, e.args.find(" --")) + " CAT");
    ASSERT_EQ(png.status, 0) << png.err;
    const GifFrames frames = ReadGifFrames((folder.Path() / "CAT.gif").string());
    ASSERT_EQ(frames.width, e.width);
    ASSERT_EQ(frames.height, e.height);
    EXPECT_TRUE(frames.loops);
    // The 16 colours, in their order, so an index is a colour number.
    std::vector<uint8_t> palette;
    for (const uint32_t argb : machine::kPaletteArgb)
      palette.insert(palette.end(), {static_cast<uint8_t>(argb >> 16),
                                     static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)});
    EXPECT_EQ(frames.palette, palette);
    std::vector<std::string> shown;
    const double sx = e.width / 320.0, sy = e.height / 200.0;
    for (const auto& frame : frames.frames)
      shown.push_back(BoxesShown([&](int x, int y) {
        return frame[static_cast<size_t>((y + 0.5) * sy) * e.width +
                     static_cast<size_t>((x + 0.5) * sx)];
      }));
    EXPECT_EQ(shown, runs[1].history);
    ASSERT_FALSE(frames.centiseconds.empty());
    EXPECT_EQ(frames.centiseconds.back(), 200);
    EXPECT_EQ(std::accumulate(frames.centiseconds.begin(), frames.centiseconds.end() - 1, 0),
              e.seconds * 100);
    const program_test::PngPixels exported =
        program_test::ReadPngPixels((folder.Path() / "CAT.png").string());
    ASSERT_EQ(exported.width, e.width);
    std::vector<int> last(frames.frames.back().begin(), frames.frames.back().end());
    EXPECT_TRUE(last == exported.colours) << "the last frame is not the exported PNG";
  }
}
