// The unsaved picture kept without a writer thread, as the web app keeps it: each copy written
// in the settle itself, on the program's thread, with the same rules from one start to the
// next.
#include <filesystem>
#include <optional>
#include <thread>

#include "program/program_driver.h"
#include "program/recovery.h"
#include "program/recovery_on.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;
using controls::ControlPoint;
using program::RecoveryWriter;
using program_test::DrawBox;
using program_test::RecoveryOn;
using program_test::Session;
using shell::Control;
using shell::page_roles::kPicturePage;

// Leaves a drawn box that has never been saved but has a name. The last wait gives the program
// time to take the name after Enter, since the script's end stops the run wherever it is.
void DrawBoxAndName(Session& s) {
  program_test::DrawBoxAndLeave(s);
  s.Click(ControlPoint(Control::NameField)).Wait(500).Type("CAT<Enter>").Wait(500);
}

TEST(RecoveryInline, EachCopyIsWrittenInTheSettleOnTheProgramsThread) {
  const RecoveryOn recovery(RecoveryWriter::Inline);
  const std::thread::id program = std::this_thread::get_id();
  int writes = 0;
  int elsewhere = 0;
  // The hook runs on whichever thread does the write, so comparing thread ids inside it shows
  // where each copy is written.
  program::SetRecoveryWriteHook([&] {
    ++writes;
    elsewhere += std::this_thread::get_id() != program;
  });
  Session s;
  s.Start();
  DrawBox(s);
  ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
  // Without this check a run that wrote nothing would also pass the next one, as elsewhere would
  // stay 0.
  EXPECT_GT(writes, 0);
  EXPECT_EQ(elsewhere, 0);
  const std::optional<program::RecoveryCopy> copy =
      program::RecoveryFolder(recovery.Folder()).Read();
  ASSERT_TRUE(copy);
  for (int k = 0; k < display::kPlaneCount; ++k)
    EXPECT_TRUE(std::equal(copy->planes[k].begin(), copy->planes[k].end(),
                           display::State().pages[kPicturePage].plane[k].begin()))
        << k;
}

TEST(RecoveryInline, TheNextStartBringsThePictureBackAndQuitLetsItGo) {
  const RecoveryOn recovery(RecoveryWriter::Inline);
  // Held outside both sessions, because the second run replaces the display state it is compared
  // with.
  display::Page drawn;
  {
    Session s;
    s.Start();
    DrawBoxAndName(s);
    ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
    drawn = display::State().pages[kPicturePage];
  }
  ASSERT_TRUE(fs::exists(recovery.File()));
  {
    Session s;
    // The wait leaves QUIT time to finish; if the script ran out first, the run would end as
    // ScriptOver instead of ProgramEnded.
    s.Start().Click(ControlPoint(Control::Quit)).Wait(3000);
    ASSERT_EQ(s.Run().end, replay::RunEnd::ProgramEnded);
    EXPECT_EQ(display::State().pages[kPicturePage], drawn);
    EXPECT_EQ(shell::State().pictureName, "CAT");
  }
  EXPECT_FALSE(fs::exists(recovery.File()));
}

TEST(RecoveryInline, ASavedPictureLeavesNothing) {
  const RecoveryOn recovery(RecoveryWriter::Inline);
  Session s;
  s.Start();
  program_test::DrawBoxAndLeave(s);
  s.Click(ControlPoint(Control::Save)).Wait(500).Type("CAT<Enter>").Wait(2000);
  ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver);
  // Stricter than looking for the copy alone: a temporary left by a write would fail it too.
  EXPECT_TRUE(fs::is_empty(recovery.Folder()));
}

// The settle calls the disk itself here: a folder gone under it must not end the drawing.
TEST(RecoveryInline, AWriteThatFailsLeavesTheProgramDrawing) {
  const RecoveryOn recovery(RecoveryWriter::Inline);
  // Removed only after recovery is on, so it is the writes during the run that find no folder.
  fs::remove_all(recovery.Folder());
  Session s;
  s.Start();
  DrawBox(s);
  ASSERT_EQ(s.Run().end, replay::RunEnd::ScriptOver) << s.Outcome().message;
  // Colour 15 is the blank picture, so any other pixel shows that the box was drawn despite the
  // failed writes.
  EXPECT_GT(program_test::PixelsNotColour(kPicturePage, 15), 0);
  EXPECT_FALSE(fs::exists(recovery.Folder()));
}

}  // namespace
