// The tune language: what each text appends, the program's own tunes to the step, failures.
#include <string>

#include "display_fixture.h"
#include "sound/sound_fixture.h"

using machine::RecordedEntry;
using sound::Articulation;
using sound::TuneState;

namespace {

constexpr char kJingle[] = "L8MLO2CMSBP10GAO1L16GGO2L8CP1P1P1";
constexpr char kClosingTune[] = "MSP5O2L8CO1L16GGL8AGP10BMLO2CP1";

}  // namespace

class TuneTest : public SoundTest {};

TEST_F(TuneTest, WhatTextsAppend) {
  struct Case {
    std::string text;
    std::vector<Played> played;
  } cases[] = {
      // A quarter at 120 is 200 units: 175 sound and 25 are the gap.
      {"L4C", {{1047, 262}, {0, 37, true}}},
      {"C8C", {{1047, 130}, {0, 18, true}, {1047, 262}, {0, 37, true}}},  // own length only
      {"C.", {{1047, 393}, {0, 55, true}}},                               // 300 units
      {"MLC.", {{1047, 450}}},
      {"MLC..", {{1047, 525}}},  // 350 units
      {"MSC", {{1047, 225}, {0, 75, true}}},
      {"MSMNC", {{1047, 262}, {0, 37, true}}},
      {"T60MLC", {{1047, 600}}},
      {"T32L1MLC", {{1047, 4500}}},
      // The shortest note: 5 units; normal leaves no gap, staccato a one-step one.
      {"T255L64C", {{1047, 6}}},
      {"T255L64MSC", {{1047, 4}, {0, 1, true}}},
      // Frequencies: octave 6 halved per octave down, halves rounded up.
      {"MLO2A", {{440, 300}}},
      {"MLN34", {{440, 300}}},
      {"MLO6B", {{7902, 300}}},
      {"MLO2C", {{262, 300}}},
      {"MLO1B", {{247, 300}}},
      {"MLO0C", {{65, 300}}},
      {"MLO5C#", {{2218, 300}}},  // 2217.5
      {"MLO5D", {{2350, 300}}},   // 2349.5
      {"MLO2G#", {{415, 300}}},
      {"MLO2G+", {{415, 300}}},
      {"MLO2A-", {{415, 300}}},
      {"MLO2B-", {{466, 300}}},
      {"MLN1", {{65, 300}}},
      {"MLN84", {{7902, 300}}},
      {"MLN34.", {{440, 450}}},
      {"MLO6>B", {{7902, 300}}},  // > stops at the top octave
      {"MLO0<C", {{65, 300}}},
      {"MLO1>>A", {{880, 300}}},
      // Rests: never split, P0 nothing.
      {"N0", {{0, 300}}},
      {"L8N0.", {{0, 225}}},
      {"P1", {{0, 1200}}},
      {"P5", {{0, 240}}},
      {"P10", {{0, 120}}},
      {"O1L16P10", {{0, 120}}},  // whatever length and octave
      {"P4.", {{0, 450}}},
      {"P0", {}},
      {"P0.", {}},
      {"", {}},
      // Spelling: lower case, blanks and tabs between commands, ";" after a number, five digits.
      {"ml o2 a", {{440, 300}}},
      {"\tmL\to2;A4;  ", {{440, 300}}},
      {"MLO00002A", {{440, 300}}},
      {"MLL00008;A", {{1760, 150}}},
  };
  for (const auto& c : cases) {
    SetUp();
    sound::PlayTune(c.text);
    RunOut();
    EXPECT_EQ(PlayedSoFar(), c.played) << '"' << c.text << '"';
    ExpectBackToBack();
  }
}

TEST_F(TuneTest, Jingle) {
  sound::PlayTune(kJingle);
  // Returns as the second whole rest is in its last step: 3412 steps, about 5.86 s.
  EXPECT_EQ(host->Steps(), 3412);
  EXPECT_EQ(sound::WaitingEntries(), 1);
  EXPECT_EQ(sound::StepsLeft(), 1);
  RunOut();
  const std::vector<RecordedEntry> expected = {
      {1, 262, 150},   {151, 494, 112},    {263, 0, 37, true}, {300, 0, 120},
      {420, 392, 112}, {532, 0, 37, true}, {569, 440, 112},    {681, 0, 37, true},
      {718, 196, 55},  {773, 0, 18, true}, {791, 196, 55},     {846, 0, 18, true},
      {864, 262, 112}, {976, 0, 37, true}, {1013, 0, 1200},    {2213, 0, 1200},
      {3413, 0, 1200},
  };
  EXPECT_EQ(host->SoundLog(), expected);
  EXPECT_EQ(sound::Tune(), (TuneState{120, 2, 8, Articulation::Staccato, false}));

  // The settings carry over: an eighth of octave 2, staccato.
  host->ClearSoundLog();
  sound::PlayTune("C");
  RunOut();
  EXPECT_EQ(PlayedSoFar(), (std::vector<Played>{{262, 112}, {0, 37, true}}));
}

TEST_F(TuneTest, ClosingTune) {
  sound::PlayTune(kClosingTune);
  // Returns as the legato C is in its last step: 1252 steps, about 2.15 s.
  EXPECT_EQ(host->Steps(), 1252);
  RunOut();
  const std::vector<RecordedEntry> expected = {
      {1, 0, 240},        {241, 262, 112},     {353, 0, 37, true}, {390, 196, 55},
      {445, 0, 18, true}, {463, 196, 55},      {518, 0, 18, true}, {536, 220, 112},
      {648, 0, 37, true}, {685, 196, 112},     {797, 0, 37, true}, {834, 0, 120},
      {954, 247, 112},    {1066, 0, 37, true}, {1103, 262, 150},   {1253, 0, 1200},
  };
  EXPECT_EQ(host->SoundLog(), expected);
  EXPECT_EQ(sound::Tune(), (TuneState{120, 2, 8, Articulation::Legato, false}));
}

TEST_F(TuneTest, FailuresKeepWhatCameBefore) {
  const TuneState start;
  auto changed = [&](auto change) {
    TuneState t = start;
    change(t);
    return t;
  };
  const TuneState octave2 = changed([](TuneState& t) { t.octave = 2; });
  const TuneState legato = changed([](TuneState& t) { t.articulation = Articulation::Legato; });
  struct Case {
    std::string text;
    std::vector<Played> played;  // what was appended before the failure, and still plays
    TuneState after;
  } cases[] = {
      {"O7", {}, start},
      {"O9999", {}, start},
      {"MLO2CO7", {{262, 300}}, changed([](TuneState& t) {
         t.octave = 2;
         t.articulation = Articulation::Legato;
       })},
      {"B#", {}, start},
      {"E#", {}, start},
      {"E+", {}, start},
      {"C-", {}, start},
      {"F-", {}, start},
      {"O2B#", {}, octave2},
      {"L0", {}, start},
      {"L65", {}, start},
      {"T31", {}, start},
      {"T256", {}, start},
      {"P65", {}, start},
      {"N85", {}, start},
      {"C65", {}, start},
      {"C0", {}, start},
      {"O000002", {}, start},  // six digits
      {"MLCL000004", {{1047, 300}}, legato},
      {"O", {}, start},
      {"T", {}, start},
      {"N", {}, start},
      {"P", {}, start},
      {"L", {}, start},
      {"LC", {}, start},
      {"O 2", {}, start},  // the number belongs right after its letter
      {"O-1", {}, start},
      {"M", {}, start},
      {"MX", {}, start},
      {"X", {}, start},
      {"H", {}, start},
      {"4", {}, start},
      {".", {}, start},
      {"#", {}, start},
      {"MLCD;E", {{1047, 300}, {1175, 300}}, legato},
      {"MST60CX", {{1047, 450}, {0, 150, true}}, changed([](TuneState& t) {
         t.tempo = 60;
         t.articulation = Articulation::Staccato;
       })},
  };
  for (const auto& c : cases) {
    SetUp();
    ExpectFailure(core::kIllegalFunctionCall, [&] { sound::PlayTune(c.text); });
    EXPECT_EQ(host->Steps(), 0) << c.text;  // a failure does not wait
    EXPECT_EQ(sound::Tune(), c.after) << c.text;
    RunOut();
    EXPECT_EQ(PlayedSoFar(), c.played) << c.text;
  }
}

TEST_F(TuneTest, TunesLongerThanTheQueue) {
  struct Case {
    std::string prefix;
    std::vector<Played> note;  // what each note appends
    int64_t returnsAt;
  } cases[] = {
      // Waits till the last but one note is in its last step.
      {"ML", {{0, 300}}, 99 * 300},
      // ... which, for normal notes, is before that note's gap.
      {"L8", {{0, 130}, {0, 18, true}}, 98 * 148 + 130},
      // In the background only the full queue holds the call up.
      {"MBML", {{0, 300}}, 1 + 61 * 300},
  };
  const std::string letters = "CDEFGAB";
  const int hz[] = {1047, 1175, 1319, 1397, 1568, 1760, 1976};
  for (const auto& c : cases) {
    SetUp();
    std::string text = c.prefix;
    std::vector<Played> expected;
    for (int i = 0; i < 100; ++i) {
      text += letters[i % 7];
      for (Played p : c.note) {
        if (!p.gap) p.frequency = hz[i % 7];
        expected.push_back(p);
      }
    }
    sound::PlayTune(text);
    EXPECT_EQ(host->Steps(), c.returnsAt) << c.prefix;
    RunOut();
    EXPECT_EQ(PlayedSoFar(), expected) << c.prefix;
    ExpectBackToBack();
  }
}
