// The picture chooser over a folder of 500 pictures: opening it (the folder listed, the first
// page's twelve pictures read and made small, the grid drawn), a page turned to pictures not
// read yet, and one turned back to pictures kept in memory. The yardstick is the least any
// chooser of these files does for a page: open, read and close its twelve pictures' 48 files.
// Beside them, how long LOAD's button feedback holds before the chooser comes, on the clock
// the speaker keeps (the same before the name entry without the chooser).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "machine/machine.h"
#include "pictures/pictures.h"
#include "program/program.h"
#include "ratios.h"
#include "shell/picture_chooser.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPictures = 500;

std::string NameOf(int i) {
  return std::string("B") + static_cast<char>('A' + i / 26 % 26) + static_cast<char>('A' + i % 26);
}

// A folder of 500 pictures with a few boxes each, made once and entered for the whole run.
class PictureFolder {
 public:
  PictureFolder() {
    folder_ = fs::temp_directory_path() / ("quortel-chooser-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    home_ = fs::current_path();
    fs::current_path(folder_);
    program::ResetRun();
    display::ChooseScreenPages();
    for (int i = 0; i < kPictures; ++i) {
      display::ChooseScreenPages(0, 0);
      display::ClearPage();
      for (int b = 0; b < 4; ++b) {
        const int x = (i * 37 + b * 71) % 280, y = (i * 53 + b * 29) % 160;
        display::DrawLine({static_cast<int16_t>(x), static_cast<int16_t>(y)},
                          {static_cast<int16_t>(x + 40), static_cast<int16_t>(y + 30)},
                          (i + b) % 15 + 1, std::nullopt, display::LineKind::FilledBox);
      }
      // Written plainly: SAVE's flushes would make the folder take minutes.
      for (int k = 0; k < display::kPlaneCount; ++k) {
        const std::vector<uint8_t> bytes = pictures::PlaneFileBytes(display::ReadPagePlane(0, k));
        std::ofstream(pictures::PlaneFileName(NameOf(i), k, pictures::kPictureExtension),
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
      }
    }
  }
  ~PictureFolder() {
    std::error_code ignored;
    fs::current_path(home_, ignored);
    fs::remove_all(folder_, ignored);
  }

 private:
  fs::path folder_, home_;
};

void InFolder() {
  static PictureFolder folder;
  program::ResetRun();
  display::ChooseScreenPages();
}

void BM_ChooserOpens500(benchmark::State& state) {
  InFolder();
  for (auto _ : state) {
    shell::Chooser().reduced.clear();  // as at the first LOAD of a run
    const auto list = shell::ChooserList();
    shell::DrawChooserPage(list, 0);
    benchmark::ClobberMemory();
  }
  state.counters["read"] = shell::Chooser().picturesRead / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ChooserOpens500)->Unit(benchmark::kMillisecond);

void BM_ChooserPageNotReadYet(benchmark::State& state) {
  InFolder();
  const auto list = shell::ChooserList();
  const int pages = (kPictures + shell::kChooserCells - 1) / shell::kChooserCells;
  int page = 0;
  for (auto _ : state) {
    state.PauseTiming();
    page = page % (pages - 1) + 1;
    shell::Chooser().reduced.clear();
    state.ResumeTiming();
    shell::DrawChooserPage(list, page);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ChooserPageNotReadYet)->Unit(benchmark::kMillisecond);

void BM_ChooserPageKept(benchmark::State& state) {
  InFolder();
  const auto list = shell::ChooserList();
  shell::DrawChooserPage(list, 0);
  for (auto _ : state) {
    shell::DrawChooserPage(list, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ChooserPageKept)->Unit(benchmark::kMillisecond);

void BM_ReadTwelvePicturesFiles(benchmark::State& state) {
  InFolder();
  std::vector<char> buffer(pictures::kPlaneFileBytes);
  size_t total = 0;
  for (auto _ : state) {
    for (int i = 0; i < shell::kChooserCells; ++i)
      for (int k = 0; k < display::kPlaneCount; ++k) {
        const int fd = ::open(pictures::PlaneFileName(NameOf(i), k, ".GRA").c_str(), O_RDONLY);
        if (fd < 0) state.SkipWithError("a picture file is missing");
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        total += got > 0 ? static_cast<size_t>(got) : 0;
        ::close(fd);
      }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ReadTwelvePicturesFiles)->Unit(benchmark::kMillisecond);

// Virtual time on the headless machine: the speaker's clock, as the window waits on it.
void BM_LoadButtonFeedback(benchmark::State& state) {
  InFolder();
  double feedback = 0;
  for (auto _ : state) {
    program::ResetRun();
    machine::Host().SetStepTimerHandler(&sound::Player());
    display::ChooseScreenPages();
    const int64_t start = machine::Host().NowMicroseconds();
    shell::BeginButtonAction(shell::Control::Load);
    feedback = static_cast<double>(machine::Host().NowMicroseconds() - start) / 1000;
  }
  state.counters["feedback_ms"] = feedback;
}
BENCHMARK(BM_LoadButtonFeedback)->Iterations(3);

const bool kRatios = bench::AddRatio("chooser opening, 500 pictures / reading a page's files",
                                     "BM_ChooserOpens500", "BM_ReadTwelvePicturesFiles", 0) &&
                     bench::AddRatio("chooser page not read yet / reading a page's files",
                                     "BM_ChooserPageNotReadYet", "BM_ReadTwelvePicturesFiles", 0);

}  // namespace
