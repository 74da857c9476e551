// What the command-line programs write, and what they refuse: no link, FIFO or folder is
// replaced, a failed write leaves the old file and no temporary, modes are kept, empty paths
// and folders given as scripts are refused, messages never carry raw control bytes, and
// memory stays bounded.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "command_run.h"
#include "file_contents.h"
#include "pictures/pictures.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The trailing space lets arguments be appended directly to the constants below.
std::string Bin(const char* path) { return std::string(path) + " "; }
const std::string kDraw = Bin(QUORTEL_DRAW_BINARY), kTune = Bin(QUORTEL_TUNE_BINARY),
                  kReplay = Bin(QUORTEL_REPLAY_BINARY), kExport = Bin(QUORTEL_EXPORT_BINARY),
                  kImport = Bin(QUORTEL_IMPORT_BINARY);

// One way of writing an output named T (or, for plane files, the picture T with T0.GRA first).
struct Writer {
  // Commands run inside the fixture's folder, so T and the input files are relative names there.
  const char* what;
  std::string command;
  int refusedStatus;         // when the output cannot be written
  std::string target = "T";  // the file that stands where the output goes
};

// Three tests walk this list, so a new way of writing a file is covered once it is added here. Its
// inputs must be among the files the fixture makes. Export and import get --force, as they would
// otherwise turn down any existing target before trying to write it.
std::vector<Writer> Writers() {
  return {
      {"draw --png", kDraw + "--png T --scale 16 empty.txt", 1},
      {"draw --planes", kDraw + "--planes T empty.txt", 1, "T0.GRA"},
      {"replay shot", kReplay + "shot.txt", 1},
      {"replay planes", kReplay + "planes.txt", 1, "T0.GRA"},
      {"replay --sound-log", kReplay + "--sound-log T tone.txt", 2},
      {"tune --wav", kTune + "--wav T C", 1},
      {"export --force", kExport + "--scale 10 --force CAT T", 1},
      {"import --force", kImport + "--force page.png T", 1, "T0.GRA"},
  };
}

class OutputSafety : public testing::Test {
 protected:
  OutputSafety() {
    std::ofstream(dir / "empty.txt");
    std::ofstream(dir / "shot.txt") << "wait 100\nshot T\n";
    std::ofstream(dir / "planes.txt") << "wait 100\nplanes T\n";
    std::ofstream(dir / "tone.txt") << "wait 100\nkey <Esc>\nwait 500\n";
    // The replayed program shows the first two as it starts; the third is exported.
    std::mt19937 random(11);
    for (const char* name : {"MORVIX.ART", "QUORTEL.ART", "CAT.GRA"})
      for (int k = 0; k < 4; ++k) {
        std::vector<uint8_t> plane(pictures::kLongestData);
        for (uint8_t& b : plane) b = static_cast<uint8_t>(random());
        const auto bytes = pictures::PlaneFileBytes(plane);
        const std::string file =
            std::string(name).insert(std::string(name).find('.'), std::to_string(k));
        std::ofstream(dir / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
      }
    EXPECT_EQ(Run(kExport + "CAT page.png"), 0) << err;
  }

  // Each call overwrites err, so a test must look at it before its next Run.
  int Run(const std::string& command) {
    CommandResult run = RunCommandIn(dir, command);
    err = std::move(run.err);
    return run.status;
  }
  // Compares names only; tests that care about a file's bytes read them separately.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
  }

  ScopedTempFolder folder_{"quortel-outputs"};
  // Holds what must not appear in Files(): the file a link points to, and the status file of the
  // full-disk test.
  ScopedTempFolder outside_{"quortel-outside"};
  // Must stay below folder_, since members are initialised in the order they are declared.
  const fs::path dir = folder_.Path();
  std::string err;
};

TEST_F(OutputSafety, NothingButAPlainFileIsEverReplaced) {
  const fs::path victim = outside_ / "victim";
  enum class Kind { Fifo, Link, Folder };
  for (const Writer& w : Writers())
    for (const Kind kind : {Kind::Fifo, Kind::Link, Kind::Folder}) {
      SCOPED_TRACE(std::string(w.what) + " over a " +
                   (kind == Kind::Fifo   ? "FIFO"
                    : kind == Kind::Link ? "link"
                                         : "folder"));
      std::ofstream(victim) << "someone else's file";
      const fs::path target = dir / w.target;
      if (kind == Kind::Fifo) {
        ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
      }
      if (kind == Kind::Link) fs::create_symlink(victim, target);
      if (kind == Kind::Folder) fs::create_directory(target);
      const auto before = Files();
      EXPECT_EQ(Run("timeout 60 " + w.command), w.refusedStatus) << err;
      EXPECT_NE(err.find(w.target + ": "), std::string::npos) << err;
      EXPECT_EQ(Files(), before);
      EXPECT_EQ(FileContents(victim), "someone else's file");
      const auto status = fs::symlink_status(target).type();
      EXPECT_EQ(status, kind == Kind::Fifo   ? fs::file_type::fifo
                        : kind == Kind::Link ? fs::file_type::symlink
                                             : fs::file_type::directory);
      fs::remove(target);
    }
}

TEST_F(OutputSafety, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.what);
    const fs::path target = dir / w.target;
    std::ofstream(target) << "the good old file";
    const auto before = Files();
    // A full disk, as a file size limit of 0 on the program alone: its messages go through a
    // pipe to a reader without that limit, and its status through a file opened outside it.
    const fs::path status = outside_ / "status";
    // Going past the limit raises SIGXFSZ, which would kill the program; ignored by the trap, and
    // so still ignored after exec, it becomes an ordinary write error. Descriptor 3 is the pipe to
    // cat and 4 the status file, whose echo runs outside the limited subshell.
    const CommandResult run = RunCommandIn(
        dir, "{ (trap '' XFSZ; ulimit -f 0; exec " + w.command + " 2>&3 >/dev/null) 3>&1; " +
                 "echo $? >&4; } 4>'" + status.string() + "' | cat");
    // A write that fails midway ends in 1 for every writer, including the sound log, which gives 2
    // when its target is refused.
    EXPECT_EQ(FileContents(status), "1\n") << run.out;
    EXPECT_NE(run.out.find("T"), std::string::npos) << run.out;
    EXPECT_EQ(FileContents(target), "the good old file");
    EXPECT_EQ(Files(), before);
    fs::remove(target);
  }
}

// Plane files keep theirs through the picture routines, tested with them.
TEST_F(OutputSafety, ReplacingAFileKeepsItsMode) {
  for (const Writer& w : Writers()) {
    if (w.target != "T") continue;
    SCOPED_TRACE(w.what);
    const fs::path target = dir / w.target;
    std::ofstream(target) << "old";
    // 0600 is narrower than the mode a new file commonly gets, so a replacement that did not copy
    // the old mode would be noticed.
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    const auto before = Files();
    ASSERT_EQ(Run(w.command), 0) << err;
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // Shows the file really was replaced; a program that wrote nothing would keep the mode too.
    EXPECT_NE(FileContents(target), "old");
    EXPECT_EQ(Files(), before);
    fs::remove(target);
  }
}

// The shell passes '' on as an empty argument, so the option does have a value. The answer is the
// usage text and status 2, not the 1 of a failed write.
TEST_F(OutputSafety, AnEmptyPathIsAUsageError) {
  const auto before = Files();
  for (const std::string& command :
       {kDraw + "--png '' empty.txt", kDraw + "--planes '' empty.txt", kTune + "--wav '' C",
        kReplay + "--sound-log '' tone.txt", kReplay + "--frames '' tone.txt"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Run(command), 2);
    EXPECT_NE(err.find("usage: "), std::string::npos) << err;
    EXPECT_EQ(Files(), before);
  }
}

// On Linux a folder can be opened for reading and only the read fails, so a program that checks
// just the opening would take it for an empty script. The status differs: 1 from draw, 2 from
// replay.
TEST_F(OutputSafety, AFolderIsNoScript) {
  fs::create_directory(dir / "scripts");
  for (const auto& [command, status] :
       {std::pair{kDraw + "scripts", 1}, std::pair{kReplay + "scripts", 2}}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Run(command), status);
    EXPECT_NE(err.find("cannot read scripts: Is a directory"), std::string::npos) << err;
  }
}

TEST_F(OutputSafety, MessagesShowControlBytesAsEscapes) {
  const std::string esc = "\x1b[2J";
  struct Case {
    std::string command;
    std::string shown;  // in the message
  };
  for (const Case& c : {
           Case{kDraw + "'" + esc + "'", "cannot read \\x1b[2J"},
           Case{kDraw + "--png 'gone/" + esc + ".png' empty.txt", "gone/\\x1b[2J.png"},
           Case{kReplay + "'" + esc + "'", "cannot read \\x1b[2J"},
           Case{kTune + "'C" + esc + "'", "tune \"C\\x1b[2J\""},
           Case{kTune + "--wav 'gone/" + esc + "' C", "gone/\\x1b[2J"},
           Case{kExport + "'" + esc + "'", "\"\\x1b[2J\" is no picture name"},
           Case{kImport + "'" + esc + ".png' DOG", "\\x1b[2J.png: No such file"},
           // Characters of other scripts are shown as they are; a lone byte is not one.
           Case{kImport + "'Sm\xc3\xb8rrebr\xc3\xb8"
                          "d.png' DOG",
                "Sm\xc3\xb8rrebr\xc3\xb8"
                "d.png"},
           Case{kImport + "'a\xc3.png' DOG", "a\\xc3.png"},
           Case{kImport + "'a\xc2\x9b"
                          "2J.png' DOG",
                "a\\xc2\\x9b2J.png"},
       }) {
    SCOPED_TRACE(c.shown);
    EXPECT_NE(Run(c.command), 0);
    EXPECT_NE(err.find(c.shown), std::string::npos) << err;
    EXPECT_EQ(err.find('\x1b'), std::string::npos);
  }
}

// A pipe cannot be rewound, so import must get everything from one pass; the planes made from the
// pipe must equal those made from the file. A FIFO that nobody writes to must be refused promptly
// instead of waiting for data.
TEST_F(OutputSafety, ImportReadsPipesOnceAndWaitsForNoWriter) {
  ASSERT_EQ(Run(kImport + "page.png FILE"), 0) << err;
  ASSERT_EQ(Run("cat page.png | " + kImport + "/dev/stdin PIPE"), 0) << err;
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(FileContents(dir / ("PIPE" + std::to_string(k) + ".GRA")),
              FileContents(dir / ("FILE" + std::to_string(k) + ".GRA")));

  ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0644), 0);
  const auto start = std::chrono::steady_clock::now();
  // Status 1 is the program's own refusal; a hang cut short by timeout would give 124.
  EXPECT_EQ(Run("timeout 20 " + kImport + "fifo.png NONE"), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_NE(err.find("fifo.png: not a PNG file"), std::string::npos) << err;
  EXPECT_EQ(Run(kImport + "/dev/null NONE"), 1);
  EXPECT_NE(err.find("/dev/null: not a plain file or a pipe"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "NONE0.GRA"));
}

// The most memory `command` held at once, in KB, with its exit status.
std::pair<long, int> PeakMemory(const fs::path& folder, const std::string& command) {
  // The command is run from a forked child because RUSAGE_CHILDREN gives the largest peak among
  // all children a process has waited for. Measured in the test process itself, an earlier and
  // bigger command would hide this one's figure.
  int channel[2];
  if (::pipe(channel) != 0) return {-1, -1};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const CommandResult run = RunCommandIn(folder, command);
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    // Linux gives ru_maxrss in KB, the unit of the callers' limits.
    const long report[2] = {usage.ru_maxrss, run.status};
    if (::write(channel[1], report, sizeof report) != sizeof report) _exit(1);
    // _exit leaves without running the test process's exit handlers or flushing its copied stdio
    // buffers a second time.
    _exit(0);
  }
  ::close(channel[1]);
  long report[2] = {-1, -1};
  // With the parent's write end closed, a child that dies early gives an end of file instead of a
  // hang. The -1 then fails the callers' check that the peak is above 0.
  if (::read(channel[0], report, sizeof report) != sizeof report) report[0] = -1;
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  return {report[0], static_cast<int>(report[1])};
}

// Held whole, a thousand half-second notes are over 170 MB of samples.
TEST_F(OutputSafety, ALongTuneIsNeverHeldWhole) {
  const std::string notes(1000, 'C');
  // The first round writes no WAV file; the second leaves the one measured at the end. At two
  // bytes a sample that is more than 2 x 48000 x 500 = 48,000,000 bytes.
  for (const std::string& wav : {std::string(), std::string("--wav long.wav ")}) {
    SCOPED_TRACE(wav);
    const auto [peak, status] = PeakMemory(dir, kTune + wav + notes + " >/dev/null");
    EXPECT_EQ(status, 0);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 100 * 1024);
  }
  // All of it written all the same: 500 s at 48000 samples a second.
  EXPECT_GT(fs::file_size(dir / "long.wav"), 2u * 48000 * 500);
}

// 141 bytes whose text chunk claims 2 GB.
TEST_F(OutputSafety, AChunkThatClaimsMoreThanTheFileIsRefusedAtOnce) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  const auto number = [&](uint32_t value) {
    // PNG numbers are big-endian: 13 goes out as 0, 0, 0, 13.
    for (const int shift : {24, 16, 8, 0}) png.push_back(static_cast<char>(value >> shift));
  };
  const std::string header("IHDR\0\0\1\x40\0\0\0\xc8\x08\x02\0\0\0", 17);  // 320x200 RGB
  number(13);
  png += header;
  // A chunk's checksum covers its type and data, 4 + 13 = 17 bytes, but not its length. It is made
  // correct here so that the header passes and the refusal comes from the text chunk.
  number(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(header.data()), 17)));
  number(0x7ffffff0);
  png += "tEXtComment";
  // 48 bytes are written so far; 93 more stand in for the claimed text.
  png.resize(141, 'x');
  std::ofstream(dir / "claims.png", std::ios::binary) << png;
  const auto start = std::chrono::steady_clock::now();
  const auto [peak, status] = PeakMemory(dir, kImport + "claims.png BIG");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(status, 1);
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, 100 * 1024);
  // Run again because PeakMemory passes on only the peak and the status, not the error text.
  EXPECT_EQ(Run(kImport + "claims.png BIG"), 1);
  EXPECT_NE(err.find("claims.png: damaged PNG file (a chunk runs past the end of the file)"),
            std::string::npos)
      << err;
}

}  // namespace
