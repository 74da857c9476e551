// The quortel-tune program: its listing, its WAV file and its answers to bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "command_run.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The program runs as a real process for each test, and Run() keeps only the latest run's output
// in out and err, so a test must check them before it calls Run() again.
class QuortelTune : public testing::Test {
 protected:
  // Runs the program with `args`; its exit status, standard output and standard error.
  int Run(const std::string& args) {
    CommandResult run = RunCommandIn(dir, std::string(QUORTEL_TUNE_BINARY) + " " + args);
    out = std::move(run.out);
    err = std::move(run.err);
    return run.status;
  }

  // Must stay declared before dir: members are initialised in order of declaration, and dir takes
  // its path from this one.
  ScopedTempFolder folder_{"quortel-tune"};
  const fs::path dir = folder_.Path();
  std::string out, err;
};

// Reads `count` bytes, at most 4, with the lowest byte first. It starts at the highest byte and
// shifts: C0 5D 00 00 gives 0, 0, 0x5D, then 0x5DC0, which is 24000. The cast keeps a byte above
// 0x7F from spreading its sign over the rest. Nothing checks the range, so the size is asserted
// before the first call.
uint32_t Little(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

TEST_F(QuortelTune, ListsEntriesAsTheyStartAndWritesTheSound) {
  const fs::path wav = dir / "out.wav";
  ASSERT_EQ(Run("--rate 24000 --wav " + wav.string() + " --tone 400 1 L4C"), 0) << err;
  EXPECT_EQ(out,
            "step 0 (0.000 s): 400 Hz, 33 steps, sound\n"
            "step 33 (0.057 s): 1047 Hz, 262 steps, sound\n"
            "step 295 (0.506 s): 0 Hz, 37 steps, gap\n"
            "idle at step 332 (0.570 s)\n");

  const std::string bytes = FileContents(wav);
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // The RIFF length leaves out its own four bytes and the four of the tag before it.
  EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Little(bytes, 16, 4), 16u);
  EXPECT_EQ(Little(bytes, 20, 2), 1u);  // PCM
  EXPECT_EQ(Little(bytes, 22, 2), 1u);  // mono
  EXPECT_EQ(Little(bytes, 24, 4), 24000u);
  // Bytes a second: 24000 samples of 2 bytes.
  EXPECT_EQ(Little(bytes, 28, 4), 48000u);
  EXPECT_EQ(Little(bytes, 32, 2), 2u);
  EXPECT_EQ(Little(bytes, 34, 2), 16u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  const uint32_t samples = Little(bytes, 40, 4) / 2;
  ASSERT_EQ(bytes.size(), 44 + 2 * size_t{samples});

  // From the start of the clock: the queue falls idle at step 333, then a quarter second.
  const double seconds = 333 * 2048.0 / 1193180 + 0.25;
  // About 19717.6 samples here; the tolerance of one lets the count be rounded either way.
  EXPECT_NEAR(samples, seconds * 24000, 1.0);
  // The sample at `t` seconds: 0.5 s is sample 12000, at byte 24044. The cast to int16_t gives
  // back the sign that Little() drops.
  auto sample = [&](double t) {
    return static_cast<int16_t>(Little(bytes, 44 + 2 * static_cast<size_t>(t * 24000), 2));
  };
  int loudest = 0;
  // This stretch lies inside the first entry, which lasts until 0.057 s.
  for (double t = 0.01; t < 0.05; t += 1.0 / 24000)
    loudest = std::max(loudest, std::abs(sample(t)));
  EXPECT_GT(loudest, 3000);  // the 400 Hz tone, well above the noise floor
  EXPECT_LT(loudest, 32767 / 2);
  // Begins some 0.05 s after the queue falls idle and ends a millisecond early, so the last index
  // stays inside the file.
  for (double t = 0.62; t < seconds - 0.001; t += 1.0 / 24000) ASSERT_EQ(sample(t), 0) << t;
}

TEST_F(QuortelTune, RefusesBadArgumentsWithItsUsage) {
  // Status 2 stands for a command line that cannot be read, apart from the 1 that a refused tune
  // or tone gives below.
  for (const char* args :
       {"", "--rate 5 C", "--rate x C", "--tone 400", "--tone 400 long", "--wav", "--loud C"}) {
    EXPECT_EQ(Run(args), 2) << args;
    EXPECT_NE(err.find("usage: quortel-tune"), std::string::npos) << args;
  }
}

TEST_F(QuortelTune, AnInvalidTuneOrToneIsAnIllegalFunctionCall) {
  // The notes before O7 are valid, and the message quotes the refused part alone.
  EXPECT_EQ(Run("CDE O7"), 1);
  EXPECT_NE(err.find("Illegal function call: tune \"O7\""), std::string::npos) << err;
  EXPECT_EQ(Run("--tone 30 1"), 1);
  EXPECT_NE(err.find("Illegal function call: tone 30 Hz"), std::string::npos) << err;
}

}  // namespace
