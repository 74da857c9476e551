// Blank lines and blanks between words, read by the one rule of every script and settings
// file: a replay script, a draw script and a settings file each take the same lines as blank.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "draw_script/draw_script.h"
#include "machine/headless/headless_machine.h"
#include "machine/machine.h"
#include "replay/replay_script.h"
#include "settings/sources.h"

namespace {

// Each a whole line; a vertical tab or a form feed alone once crashed the replay.
constexpr const char* kBlankLines[] = {"", " ", "\t", "\r", "\v", "\f", " \t\v\f\r", "\f\v"};

TEST(BlankLines, EveryReaderSkipsTheSameBlankLines) {
  machine::Install(std::make_unique<machine::HeadlessMachine>());
  for (const char* blank : kBlankLines) {
    const std::string line(blank);
    SCOPED_TRACE(testing::PrintToString(line));

    std::istringstream replayScript(line + "\nwait 5\n" + line);
    const replay::Script script = replay::ParseScript(replayScript);
    EXPECT_TRUE(script.actions.empty());
    EXPECT_EQ(script.endMicroseconds, 5000);

    std::istringstream drawScript(line + "\nSetPixel 1 1 4\n" + line);
    std::ostringstream out;
    EXPECT_FALSE(draw_script::RunDrawScript(drawScript, out).has_value());

    settings::Layers layers(settings::Environment{});
    layers.ApplyFileText("settings.conf", line + "\nnosound = true\n" + line, false);
    EXPECT_TRUE(layers.warnings.empty()) << layers.warnings.front();
    EXPECT_TRUE(layers.settings.noSound);
  }
}

TEST(BlankLines, AnyBlankSeparatesWords) {
  machine::Install(std::make_unique<machine::HeadlessMachine>());
  std::istringstream replayScript("wait\v5\n\fmove\f3\t4\v\n");
  const replay::Script script = replay::ParseScript(replayScript);
  ASSERT_EQ(script.actions.size(), 1u);
  EXPECT_EQ(script.endMicroseconds, 5000);
  const auto& move = std::get<replay::MovePointer>(script.actions[0].action);
  EXPECT_EQ(move.x, 3);
  EXPECT_EQ(move.y, 4);

  std::istringstream drawScript("\vSetPixel\f1\v1\t4\f\n");
  std::ostringstream out;
  EXPECT_FALSE(draw_script::RunDrawScript(drawScript, out).has_value());

  settings::Layers layers(settings::Environment{});
  layers.ApplyFileText("settings.conf", "\vchord-wait\f=\v80\f#\vms\n", false);
  EXPECT_TRUE(layers.warnings.empty()) << layers.warnings.front();
  EXPECT_EQ(layers.settings.chordWaitMs, 80);
}

}  // namespace
