// Fingers as buttons: one finger is the left button once the join wait is over, two within it
// are both, and a tap quicker than the wait is still a click.
#include "machine/host/finger_chord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using machine::FingerChord;

// Plays scripted landings, lifts and clock ticks into a FingerChord and compares the button
// changes returned at each step, written as short text. The caller hands in the time, so a step
// can be put exactly on either side of the join wait without any real waiting. Within a case one
// chord carries its state from step to step, so the order of the steps is part of what is tested.
constexpr int64_t kMs = 1000;
constexpr int64_t kWait = FingerChord::kJoinWait;

// "L+" / "L-" / "R+" / "R-" for each change, space-separated.
std::string Text(const FingerChord::Changes& changes) {
  std::string text;
  for (const FingerChord::Change& change : changes) {
    if (!text.empty()) text += ' ';
    // These two values share the button field but are not buttons, so they are written as a lone T
    // or S and skip the sign for down or up.
    if (change.button == FingerChord::kTakeBack || change.button == FingerChord::kSure) {
      text += change.button == FingerChord::kTakeBack ? 'T' : 'S';
      continue;
    }
    text += change.button == FingerChord::kLeft ? 'L' : 'R';
    text += change.down ? '+' : '-';
  }
  return text;
}

TEST(FingerChord, FingersBecomeButtonsAsTheyLandAndLift) {
  // kNow: a finger down where a press can be taken back, so a first one presses at once.
  enum Op { kDown, kNow, kUp, kTick };
  struct Step {
    Op op;
    int finger;  // for kDown, kNow and kUp
    int64_t at;  // for kDown, kNow and kTick
    const char* changes;
    // Steps that leave this out still check it, as false.
    bool mayTakeBack = false;  // after the step
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // The wait ends exactly at kWait: a tick at kWait - 1 does nothing, and a second finger landing
  // then still joins. After a pair lets go, the chord stays inert until every finger is up, which
  // is why finger 3 in the undo case does nothing. In the cases that press at once, "T R+" reports
  // no release of the left button, so the later lift gives "L- R-" for both.
  const Case cases[] = {
      {"one finger presses only when the wait is over",
       {{kDown, 1, 0, ""},
        {kTick, 0, kWait - 1, ""},
        {kTick, 0, kWait, "L+"},
        {kTick, 0, 5 * kWait, ""},
        {kUp, 1, 0, "L-"}}},
      {"a tap quicker than the wait is a whole click",
       {{kDown, 1, 0, ""}, {kUp, 1, 0, "L+ L-"}, {kTick, 0, kWait, ""}}},
      {"a second finger within the wait presses both, and either lifting lets both go",
       {{kDown, 1, 0, ""},
        {kDown, 2, kWait - 1, "L+ R+"},
        {kTick, 0, kWait, ""},
        {kUp, 2, 0, "L- R-"},
        {kTick, 0, 3 * kWait, ""},
        {kUp, 1, 0, ""}}},
      {"the finger left after an undo does not start a stroke",
       {{kDown, 1, 0, ""},
        {kDown, 2, 10 * kMs, "L+ R+"},
        {kUp, 1, 0, "L- R-"},
        {kTick, 0, 10 * kWait, ""},
        {kDown, 3, 11 * kWait, ""},
        {kUp, 3, 0, ""},
        {kUp, 2, 0, ""}}},
      {"once all are up, the next finger starts afresh",
       {{kDown, 1, 0, ""},
        {kDown, 2, 10 * kMs, "L+ R+"},
        {kUp, 1, 0, "L- R-"},
        {kUp, 2, 0, ""},
        {kDown, 3, 100 * kMs, ""},
        {kTick, 0, 100 * kMs + kWait, "L+"},
        {kUp, 3, 0, "L-"}}},
      {"a finger after the wait changes nothing while the first draws",
       {{kDown, 1, 0, ""},
        {kTick, 0, kWait, "L+"},
        {kDown, 2, kWait + 1, ""},
        {kUp, 2, 0, ""},
        {kUp, 1, 0, "L-"}}},
      {"the first finger lifting ends the stroke though another stays",
       {{kDown, 1, 0, ""},
        {kTick, 0, kWait, "L+"},
        {kDown, 2, kWait + 1, ""},
        {kUp, 1, 0, "L-"},
        {kDown, 3, 2 * kWait, ""},
        {kTick, 0, 4 * kWait, ""},
        {kUp, 2, 0, ""},
        {kUp, 3, 0, ""}}},
      {"a lift with no finger down (a stray cancel) is nothing",
       {{kUp, 7, 0, ""}, {kDown, 1, 0, ""}, {kTick, 0, kWait, "L+"}}},
      {"at once: a first finger presses as it lands and is sure when the wait is over",
       {{kNow, 1, 0, "L+", true},
        {kTick, 0, kWait - 1, "", true},
        {kTick, 0, kWait, "S"},
        {kNow, 2, kWait + 1, ""},
        {kUp, 2, 0, ""},
        {kUp, 1, 0, "L-"}}},
      {"at once: a second finger within the wait takes the press back, then both are down",
       {{kNow, 1, 0, "L+", true},
        {kNow, 2, kWait - 1, "T R+"},
        {kTick, 0, kWait, ""},
        {kUp, 1, 0, "L- R-"},
        {kUp, 2, 0, ""}}},
      {"at once: a tap is a press and its release, and nothing is left to take back",
       {{kNow, 1, 0, "L+", true}, {kUp, 1, 0, "L-"}, {kNow, 2, kMs, "L+", true}}},
      {"at once: the finger left after a take-back does not start a stroke",
       {{kNow, 1, 0, "L+", true},
        {kNow, 2, 10 * kMs, "T R+"},
        {kUp, 2, 0, "L- R-"},
        {kTick, 0, 10 * kWait, ""},
        {kUp, 1, 0, ""}}},
  };
  for (const Case& c : cases) {
    // A new chord for each case keeps fingers left down in one from reaching the next.
    FingerChord chord;
    int index = 0;
    for (const Step& step : c.steps) {
      FingerChord::Changes changes;
      if (step.op == kDown || step.op == kNow)
        changes = chord.FingerDown(step.finger, step.at, step.op == kNow);
      // A lift takes no time, so the 0 in the kUp rows is only a filler.
      if (step.op == kUp) changes = chord.FingerUp(step.finger);
      if (step.op == kTick) changes = chord.Tick(step.at);
      EXPECT_EQ(Text(changes), step.changes) << c.what << ", step " << index;
      // Checked after every step, so the table also fixes when the permission ends: at the tick
      // that makes the press sure, at the take-back, or at the lift.
      EXPECT_EQ(chord.MayTakeBack(), step.mayTakeBack) << c.what << ", step " << index;
      ++index;
    }
  }
}

TEST(FingerChord, OnlyTheJoinWaitHasADeadlineAndOnlyTheFirstFingerLeads) {
  FingerChord chord;
  // INT64_MAX means that nothing is being waited for.
  EXPECT_EQ(chord.Deadline(), INT64_MAX);
  EXPECT_FALSE(chord.Touching());
  chord.FingerDown(4, 1000 * kMs);
  // The deadline counts from the moment the finger landed.
  EXPECT_EQ(chord.Deadline(), 1000 * kMs + kWait);
  EXPECT_TRUE(chord.Leads(4));
  chord.FingerDown(5, 1001 * kMs);
  EXPECT_FALSE(chord.Leads(5));
  // The second finger, 1 ms later, settles the chord as a pair, so no deadline is left although
  // both fingers are still down.
  EXPECT_EQ(chord.Deadline(), INT64_MAX);
  chord.FingerUp(4);
  chord.FingerUp(5);
  EXPECT_FALSE(chord.Touching());
  // Finger 4 led the chord, but leading ends with the touch, so a finger number used again later
  // does not inherit it.
  EXPECT_FALSE(chord.Leads(4));
}

}  // namespace
