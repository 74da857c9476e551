#pragma once
// A picture's history: the picture as it stood at each settled change, kept beside its four
// plane files in NAME.HST and saved with them as one set. Each step is kept as the bytes that
// differ from the step before (white before the first), packed as runs: a stroke changes a few
// hundred bytes of 32000, so a step is small, cheap to make at a settle, and needs no library
// the web app lacks. Bounded: past about 1 MB (or too many steps) the oldest half is thinned,
// every other step folded into the next, a few at each new step; the newest step stays.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"

namespace pictures {

using Planes = std::array<display::Plane, display::kPlaneCount>;

inline constexpr std::string_view kHistoryExtension = ".HST";
// The history file of the picture base ("CAT" is CAT.HST).
std::string HistoryFileName(std::string_view base);

inline constexpr size_t kHistoryBound = size_t{1} << 20;  // bytes of steps
inline constexpr size_t kMostHistorySteps = 16384;
// A file larger than this is no history of ours and is not read.
inline constexpr size_t kLargestHistoryFile = 4 * kHistoryBound;

class History {
 public:
  // The picture as the newest step, unless it equals the newest (or, with none, is white).
  void Add(const Planes& planes);
  void Clear();

  size_t Steps() const;
  size_t StepBytes() const { return bytes_; }
  // The newest step's picture; white when there is none.
  const Planes& Newest() const { return newest_; }
  // Each step's picture in turn, oldest first.
  void ForEachStep(const std::function<void(const Planes&)>& visit) const;

  // The file NAME.HST holds; none read back from anything damaged or not ours.
  std::vector<uint8_t> FileBytes() const;
  static std::optional<History> FromFileBytes(std::span<const uint8_t> bytes);

  bool operator==(const History& other) const;

  // For tests and measurements: the bound in bytes and steps (the defaults above).
  void SetBound(size_t bytes, size_t steps);

 private:
  using Step = std::shared_ptr<const std::vector<uint8_t>>;
  void Thin(size_t budget);
  void Fold(size_t i);

  std::vector<Step> steps_;  // shared, never changed: a copy costs a pointer a step
  Planes newest_ = WhitePlanes();
  size_t bytes_ = 0;
  size_t bound_ = kHistoryBound;
  size_t mostSteps_ = kMostHistorySteps;
  size_t thinAt_ = 0;  // where the thinning pass under way goes on; 0 when none is

  static Planes WhitePlanes();
};

// --- The picture's own, as the commands keep it ---------------------------------------------
// Off (--no-history): nothing is added and SAVE writes the four plane files alone.
void KeepHistory(bool on);
bool HistoryKept();
History& PictureHistory();

// The history in NAME.HST when it is one and its newest step is `planes` (the picture's own);
// none otherwise, as for a picture saved, imported or copied without it.
std::optional<History> ReadHistory(std::string_view base, const Planes& planes);

// SAVE: planes 0-3 of page 0 as NAME0.GRA ... NAME3.GRA and, while histories are kept, the
// picture's history as NAME.HST, all one set.
void SavePicture(std::string_view base);
// LOAD: the four planes into page 0 as LoadPlanePicture; then the picture's history is the
// one in its file, or a new one. A failure leaves the history as it was.
void LoadPicture(std::string_view base);

}  // namespace pictures
