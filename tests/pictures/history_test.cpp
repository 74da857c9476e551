// A picture's history: steps kept by content, its file read back or refused, the bound, and
// the history saved and loaded with the four plane files.
#include "pictures/history.h"

#include <gtest/gtest.h>

#include <random>

#include "picture_dir_fixture.h"
#include "pictures/pictures.h"

using namespace pictures;

namespace {

Planes White() {
  Planes planes;
  for (auto& plane : planes) plane.fill(0xFF);
  return planes;
}

// A picture telling its number `n` in its first bytes, with a band of changed bytes beside.
Planes Numbered(uint32_t n, size_t band = 40) {
  Planes planes = White();
  for (int i = 0; i < 4; ++i) planes[0][i] = static_cast<uint8_t>(n >> (8 * i));
  for (size_t j = 0; j < band; ++j)
    planes[1 + j % 3][(n * 97 + j * 13) % 8000] = static_cast<uint8_t>(j + n);
  return planes;
}

uint32_t NumberOf(const Planes& planes) {
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= uint32_t{planes[0][i]} << (8 * i);
  return n;
}

std::vector<Planes> StepsOf(const History& history) {
  std::vector<Planes> steps;
  history.ForEachStep([&](const Planes& planes) { steps.push_back(planes); });
  return steps;
}

}  // namespace

TEST(HistoryTest, KeepsEachChangeOnceInOrder) {
  History history;
  history.Add(White());  // white before the first step: nothing
  const Planes a = Numbered(1), b = Numbered(2);
  for (const Planes& p : {a, a, b, a, a}) history.Add(p);
  const std::vector<Planes> expected{a, b, a};
  EXPECT_EQ(StepsOf(history), expected);
  EXPECT_EQ(history.Newest(), a);

  const std::optional<History> back = History::FromFileBytes(history.FileBytes());
  ASSERT_TRUE(back);
  EXPECT_EQ(StepsOf(*back), expected);
  EXPECT_TRUE(*back == history);
  history.Clear();
  EXPECT_EQ(history.Steps(), 0u);
  EXPECT_EQ(history.Newest(), White());
}

TEST(HistoryTest, RefusesWhatIsNoHistoryOfOurs) {
  History history;
  for (uint32_t n = 1; n <= 5; ++n) history.Add(Numbered(n, 300));
  const std::vector<uint8_t> good = history.FileBytes();
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"cut short", [](auto& b) { b.resize(b.size() / 2); }},
      {"a byte changed", [](auto& b) { b[b.size() / 2] ^= 1; }},
      {"another magic", [](auto& b) { b[0] = 'X'; }},
      {"a byte more", [](auto& b) { b.push_back(0); }},
      {"larger than any of ours", [](auto& b) { b.resize(kLargestHistoryFile + 1); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.spoil(bytes);
    EXPECT_FALSE(History::FromFileBytes(bytes)) << c.what;
  }
}

// 1000 strokes of a few thousand bytes each are three times the bound: the oldest are thinned,
// the newest stay, and what is kept is the pictures as they were, in order.
TEST(HistoryTest, AThousandStrokesStayWithinTheBound) {
  History history;
  constexpr uint32_t kStrokes = 1000;
  size_t most = 0;
  for (uint32_t n = 1; n <= kStrokes; ++n) {
    history.Add(Numbered(n, 3000));
    most = std::max(most, history.StepBytes());
  }
  EXPECT_LE(history.FileBytes().size(), kHistoryBound + kHistoryBound / 16);
  EXPECT_LE(most, kHistoryBound + kHistoryBound / 8) << "thinning falls behind";
  EXPECT_LT(history.Steps(), kStrokes);
  const std::vector<Planes> steps = StepsOf(history);
  ASSERT_FALSE(steps.empty());
  for (size_t i = 0; i < steps.size(); ++i) {
    const uint32_t n = NumberOf(steps[i]);
    ASSERT_EQ(steps[i], Numbered(n, 3000)) << "step " << i << " is no picture drawn";
    if (i > 0) {
      ASSERT_GT(n, NumberOf(steps[i - 1])) << "step " << i;
    }
  }
  EXPECT_EQ(NumberOf(steps.back()), kStrokes);
  // Only the older half is thinned: the latest strokes are all there.
  ASSERT_GT(steps.size(), 40u);
  for (size_t i = 1; i <= steps.size() / 4; ++i)
    EXPECT_EQ(NumberOf(steps[steps.size() - i]), kStrokes + 1 - i);
  // The thinned part is spread evenly: no gap more than a few times the average.
  const size_t older = steps.size() / 2;
  const double average = static_cast<double>(NumberOf(steps[older])) / static_cast<double>(older);
  for (size_t i = 1; i < older; ++i)
    EXPECT_LE(NumberOf(steps[i]) - NumberOf(steps[i - 1]), 4 * average + 2) << "step " << i;
}

TEST(HistoryTest, TooManyStepsAreThinnedToo) {
  History history;
  history.SetBound(kHistoryBound, 64);
  for (uint32_t n = 1; n <= 1000; ++n) history.Add(Numbered(n, 2));
  EXPECT_LE(history.Steps(), 64u + 24u);
  EXPECT_EQ(NumberOf(history.Newest()), 1000u);
}

// --- With the plane files ------------------------------------------------------------------
class HistoryFilesTest : public PictureDirTest {
 protected:
  void SetUp() override {
    PictureDirTest::SetUp();
    KeepHistory(true);
  }
  void TearDown() override {
    KeepHistory(true);
    PictureDirTest::TearDown();
  }
  static void Show(const Planes& planes) {
    for (int k = 0; k < 4; ++k) display::WritePagePlane(0, k, planes[k]);
  }
};

TEST_F(HistoryFilesTest, SaveWritesItLoadContinuesIt) {
  for (uint32_t n = 1; n <= 3; ++n) PictureHistory().Add(Numbered(n));
  Show(Numbered(3));
  SavePicture("CAT");
  EXPECT_EQ(Entries(),
            (std::set<std::string>{"CAT0.GRA", "CAT1.GRA", "CAT2.GRA", "CAT3.GRA", "CAT.HST"}));
  PictureHistory().Clear();
  Show(White());
  LoadPicture("CAT");
  EXPECT_EQ(StepsOf(PictureHistory()),
            (std::vector<Planes>{Numbered(1), Numbered(2), Numbered(3)}));
}

// A picture saved before histories were kept, imported or copied without its history: it loads
// as ever and begins a history of its own; a history of another picture left under the name is
// not taken for its own.
TEST_F(HistoryFilesTest, APictureWithoutItsHistoryLoadsAndSaves) {
  for (const bool staleHistory : {false, true}) {
    SCOPED_TRACE(staleHistory ? "with another picture's history" : "four files alone");
    for (const std::string& name : Entries()) std::filesystem::remove(name);
    if (staleHistory) {
      PictureHistory().Clear();
      PictureHistory().Add(Numbered(7));
      Show(Numbered(7));
      SavePicture("CAT");
    }
    Show(Numbered(8));
    SavePlanePicture("CAT", kPictureExtension);  // as an import writes it
    const Bytes plane2 = ReadFile("CAT2.GRA");
    PictureHistory().Clear();
    PictureHistory().Add(Numbered(9));
    Show(White());
    LoadPicture("CAT");
    EXPECT_EQ(display::ReadPagePlane(0, 2), Numbered(8)[2]);
    EXPECT_EQ(PictureHistory().Steps(), 0u);
    SavePicture("CAT");
    EXPECT_EQ(ReadFile("CAT2.GRA"), plane2);
    const std::optional<History> saved = ReadHistory("CAT", Numbered(8));
    ASSERT_TRUE(saved);
    EXPECT_EQ(StepsOf(*saved), std::vector<Planes>{Numbered(8)});
  }
}

TEST_F(HistoryFilesTest, WithoutHistoriesSaveWritesTheFourFilesAlone) {
  KeepHistory(false);
  Show(Numbered(4));
  PictureHistory().Add(Numbered(4));
  SavePicture("CAT");
  EXPECT_EQ(Entries(), (std::set<std::string>{"CAT0.GRA", "CAT1.GRA", "CAT2.GRA", "CAT3.GRA"}));
}
