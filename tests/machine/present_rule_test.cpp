// When a host presents a frame: the rule every host shares, and on the headless machine what
// the frame holds.
#include "machine/host/present_rule.h"

#include <string>

#include "display_fixture.h"

using namespace display;

namespace {

// Each step is a poll ('P'), a poll at which the host itself shows nothing ('p': a burst's pass
// before its last), or a whole replacement of the shown page ('R'). The rule's answer is the
// steps at which the host's due-frame check ran: '+' ran, '.' did not.
TEST(PresentRule, APollAfterAReplacementShowsNothingAndOnlyThatPoll) {
  struct Case {
    const char* steps;
    const char* checked;
  };
  const Case cases[] = {
      {"PPP", "+++"},     {"RP", "+."},   {"RPP", "+.+"},
      {"PRPRP", "++.+."}, {"RRP", "++."},  // two replacements between polls hold one poll
      {"RpP", "+.+"},                      // the poll that shows nothing still ends the hold
      {"pPp", ".+."},
  };
  for (const Case& c : cases) {
    std::string checked;
    bool ran = false;
    machine::PresentRule rule([&] { ran = true; });
    for (const char* step = c.steps; *step; ++step) {
      ran = false;
      if (*step == 'R') {
        rule.BeforeShownPageReplaced();
      } else {
        rule.Poll(*step == 'P');
      }
      checked += ran ? '+' : '.';
    }
    EXPECT_EQ(checked, c.checked) << c.steps;
  }
}

// Colour of (x, y) in the last recorded frame.
int LastFramePixel(const machine::HeadlessMachine& host, int x, int y) {
  return host.Frames().back().Pixel(x, y);
}

}  // namespace

// A tool loop erases by copying over the shown page each pass; the frames must show what the
// pass drew, never the page just wiped.
TEST_F(DisplayTest, FramesShowTheDrawingBetweenTwoCopiesOntoTheShownPage) {
  host->RecordFrames(true);
  ChooseScreenPages(0, 0);
  host->PassSlot();  // shows the empty page before the loop starts
  host->ClearFrames();
  for (int pass = 0; pass < 400; ++pass) {
    host->PassSlot();  // the pointer read at the top of the loop
    SetPixel({static_cast<int16_t>(pass % 300), 100}, 14);  // the cursor
    CopyPage(5, 0);  // the page 5 is all black: this wipes the cursor
  }
  const auto& frames = host->Frames();
  ASSERT_GE(frames.size(), 50u);  // about 60 per second over one second of passes
  for (size_t i = 0; i < frames.size(); ++i) {
    int cursor = 0;
    for (int x = 0; x < machine::kPageWidth; ++x) cursor += frames[i].Pixel(x, 100) == 14;
    EXPECT_EQ(cursor, 1) << "frame " << i << " at " << frames[i].microseconds;
  }
}

TEST_F(DisplayTest, ARestingPageIsShownAtPassSlotsAtMostSixtyTimesASecond) {
  host->RecordFrames(true);
  ChooseScreenPages(0, 0);
  SetPixel({7, 8}, 12);
  for (int pass = 0; pass < 200; ++pass) host->PassSlot();
  const auto& frames = host->Frames();
  ASSERT_GE(frames.size(), 25u);
  EXPECT_LE(frames.size(), 31u);
  EXPECT_EQ(LastFramePixel(*host, 7, 8), 12);
  for (size_t i = 1; i < frames.size(); ++i) {
    EXPECT_GE(frames[i].microseconds - frames[i - 1].microseconds,
              machine::HeadlessMachine::kFrameMicroseconds);
  }
}

TEST_F(DisplayTest, ADueFrameShowsThePageJustBeforeItIsReplaced) {
  host->RecordFrames(true);
  ChooseScreenPages(0, 0);
  host->PassSlot();
  host->ClearFrames();
  SetPixel({3, 4}, 9);
  host->Advance(machine::HeadlessMachine::kFrameMicroseconds);
  CopyPage(5, 0);
  ASSERT_EQ(host->Frames().size(), 1u);
  EXPECT_EQ(LastFramePixel(*host, 3, 4), 9);
  EXPECT_EQ(GetPixel(3, 4), 0);
  // The pass slot after the copy shows nothing even when due; a clear is a replacement too.
  host->Advance(machine::HeadlessMachine::kFrameMicroseconds);
  host->PassSlot();
  EXPECT_EQ(host->Frames().size(), 1u);
  SetPixel({5, 6}, 10);
  host->Advance(machine::HeadlessMachine::kFrameMicroseconds);
  ClearPage();
  ASSERT_EQ(host->Frames().size(), 2u);
  EXPECT_EQ(LastFramePixel(*host, 5, 6), 10);
  // Clearing a page off view does not count as replacing the shown one.
  host->PassSlot();
  ChooseScreenPages(5, 0);
  ClearPage();
  host->Advance(machine::HeadlessMachine::kFrameMicroseconds);
  host->PassSlot();
  EXPECT_EQ(host->Frames().size(), 3u);
}
