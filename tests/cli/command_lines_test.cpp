// The six command-line programs read their arguments through one option table, so help and
// usage errors look alike in all of them.
#include <gtest/gtest.h>

#include <string>

#include "command_run.h"
#include "temp_folder.h"

namespace {

struct Program {
  const char* binary;
  const char* name;
};

constexpr Program kPrograms[] = {
    {QUORTEL_DRAW_BINARY, "quortel-draw"},     {QUORTEL_TUNE_BINARY, "quortel-tune"},
    {QUORTEL_REPLAY_BINARY, "quortel-replay"}, {QUORTEL_EXPORT_BINARY, "quortel-export"},
    {QUORTEL_IMPORT_BINARY, "quortel-import"}, {QUORTEL_THUMBNAIL_BINARY, "quortel-thumbnail"},
};

TEST(CommandLines, AWrongOneIsOneLineThenTheUsageWithStatusTwo) {
  ScopedTempFolder temp;
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const std::string binary = program.binary;
    const std::string usage = std::string("usage: ") + program.name + " ";
    const CommandResult wrong = RunCommandIn(temp.Path(), binary + " --bogus x");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(
        wrong.err.starts_with(std::string(program.name) + ": unknown option '--bogus'\n" + usage))
        << wrong.err;
    EXPECT_EQ(wrong.out, "");
    for (const char* help : {" --help", " -h"}) {
      const CommandResult asked = RunCommandIn(temp.Path(), binary + help);
      EXPECT_EQ(asked.status, 0);
      EXPECT_TRUE(asked.out.starts_with(usage)) << asked.out;
      EXPECT_NE(asked.out.find("\nOptions:\n"), std::string::npos) << asked.out;
      EXPECT_NE(asked.out.find("\n  -h, --help              show this help and exit\n"),
                std::string::npos)
          << asked.out;
      EXPECT_EQ(asked.err, "");
    }
  }
}

TEST(CommandLines, ValuesAreCheckedAndNamed) {
  ScopedTempFolder temp;
  const std::string draw = QUORTEL_DRAW_BINARY, tune = QUORTEL_TUNE_BINARY,
                    exporter = QUORTEL_EXPORT_BINARY, thumbnail = QUORTEL_THUMBNAIL_BINARY;
  struct Case {
    std::string command;
    std::string message;
  } cases[] = {
      {draw + " --scale 17 --png a.png s.txt",
       "quortel-draw: option '--scale': '17' is not a whole number from 1 to 16"},
      {draw + " --part 300 0 30 10 --png a.png s.txt",
       "quortel-draw: option '--part': '30' is not a whole number from 1 to 20"},
      {draw + " --png a.png --part 0 0", "quortel-draw: option '--part' needs values (X Y W H)"},
      {draw + " --scale 2 s.txt",
       "quortel-draw: --part, --scale and --transparent shape --png's file"},
      {draw + " a.txt b.txt", "quortel-draw: extra operand 'b.txt'"},
      {draw, "quortel-draw: missing operand SCRIPT"},
      {tune + " --tone 400 long",
       "quortel-tune: option '--tone': 'long' is not a number of clock ticks"},
      {tune + " --rate=5 C",
       "quortel-tune: option '--rate': '5' is not a whole number from 8000 to 192000"},
      {tune, "quortel-tune: nothing to play: no TUNE nor --tone"},
      {exporter + " --scale=11 CAT",
       "quortel-export: option '--scale': '11' is not a whole number from 1 to 10"},
      {thumbnail + " a.GRA b.png", "quortel-thumbnail: option '-s' is needed (SIZE)"},
      {thumbnail + " -s 128 a.GRA", "quortel-thumbnail: missing operand OUTPUT"},
  };
  for (const Case& c : cases) {
    const CommandResult run = RunCommandIn(temp.Path(), c.command);
    EXPECT_EQ(run.status, 2) << c.command;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message) << c.command;
  }
}

}  // namespace
