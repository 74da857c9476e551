// Ctrl+P on the main screen: the picture as it stands goes to the print service with the click
// sound, nothing on the screen changes; a refused job and a print within the delay beep.
#include <deque>
#include <memory>
#include <vector>

#include "program/printing.h"
#include "shell/running_shell_fixture.h"

namespace {

class FakePrinter : public program::PrintService {
 public:
  void Print(program::PrintJob job) override {
    jobs.push_back(std::move(job));
    outcomes.push_back(accepts);
  }
  std::optional<bool> TakeOutcome() override {
    if (outcomes.empty()) return std::nullopt;
    const bool taken = outcomes.front();
    outcomes.pop_front();
    return taken;
  }

  bool accepts = true;
  std::vector<program::PrintJob> jobs;
  std::deque<bool> outcomes;
};

class PrintTest : public RunningShellTest {
 protected:
  void SetUp() override {
    RunningShellTest::SetUp();
    program::SetPrintService(printer);
    program::SetPrintRules(true, 10);
  }
  void TearDown() override {
    program::SetPrintService(nullptr);
    RunningShellTest::TearDown();
  }

  // Ctrl+P, the pass that takes it, and whatever it plays.
  void PressPrint() {
    host->RequestPrint();
    PointerAt(0, 0, false);
    program::MainLoopPass();
    RunOutSound();
  }
  void WaitSeconds(int seconds) { host->Advance(int64_t{seconds} * 1'000'000); }

  std::shared_ptr<FakePrinter> printer = std::make_shared<FakePrinter>();
};

TEST_F(PrintTest, SendsThePictureAndItsNameWithTheClick) {
  PaintPage(5, 3);
  NameThePicture("CAT");
  PressPrint();
  ASSERT_EQ(printer->jobs.size(), 1u);
  EXPECT_TRUE(printer->jobs[0].picture == PageData(5));
  EXPECT_EQ(printer->jobs[0].name, "CAT");
  EXPECT_EQ(Sounds(), kPressSounds);
  // No button is pressed in: the screen stays as it was.
  ExpectBackOnTheMainScreen(mainScreen);
}

TEST_F(PrintTest, ARefusedJobIsToldByTheTwoBeeps) {
  printer->accepts = false;
  PressPrint();
  EXPECT_EQ(printer->jobs.size(), 1u);
  EXPECT_EQ(Sounds(), Concat({kPressSounds, kErrorTones}));
}

TEST_F(PrintTest, APrintWithinTheDelayOnlyBeeps) {
  struct Case {
    int delay;
    int gap;
    bool printsAgain;
  };
  for (const Case c : {Case{10, 3, false}, Case{10, 10, true}, Case{0, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << " gap " << c.gap);
    program::SetPrintRules(true, c.delay);
    printer->jobs.clear();
    PressPrint();
    WaitSeconds(c.gap);
    host->ClearSoundLog();
    PressPrint();
    EXPECT_EQ(printer->jobs.size(), c.printsAgain ? 2u : 1u);
    EXPECT_EQ(Sounds(), c.printsAgain ? kPressSounds : kErrorTones);
  }
}

TEST_F(PrintTest, NoPrintTakesTheKeySilently) {
  program::SetPrintRules(false, 10);
  PressPrint();
  EXPECT_TRUE(printer->jobs.empty());
  EXPECT_TRUE(Sounds().empty());
  // Nor is it kept for when printing is on again.
  program::SetPrintRules(true, 10);
  PointerAt(0, 0, false);
  program::MainLoopPass();
  EXPECT_TRUE(printer->jobs.empty());
}

TEST_F(PrintTest, AKeyPressedWhileANameIsTypedIsDropped) {
  // Ctrl+P at every pass of the name entry, which ends with A and Enter.
  const std::vector<machine::Key> keys = Keys("A\r");
  size_t next = 0;
  scripted->onPass = [&](int64_t) {
    host->RequestPrint();
    if (next < keys.size()) host->PushKey(keys[next++]);
  };
  PointerAt(controls::ControlPoint(shell::Control::NameField));
  program::MainLoopPass();
  ASSERT_EQ(shell::State().pictureName, "A");
  scripted->onPass = nullptr;
  PointerAt(0, 0, false);
  program::MainLoopPass();
  EXPECT_TRUE(printer->jobs.empty());
}

}  // namespace
