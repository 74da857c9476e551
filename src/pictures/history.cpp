#include "pictures/history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/failure.h"
#include "core/file_io.h"
#include "pictures/pictures.h"

namespace pictures {

namespace {

constexpr size_t kPictureBytes = size_t{display::kPlaneCount} * display::kPlaneBytes;
using Flat = std::array<uint8_t, kPictureBytes>;

constexpr std::string_view kMagic = "QPHISTRY";
constexpr uint8_t kVersion = 1;
// Work a new step may do of a thinning pass, in bytes of the steps folded: a fold costs about
// a nanosecond a byte, so together well under a millisecond.
constexpr size_t kFoldBytesPerStep = 48 * 1024;
// A zero gap shorter than this stays inside a run of changed bytes: cheaper than a new run.
constexpr size_t kShortestGap = 3;

void PutVarint(std::vector<uint8_t>& out, size_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

bool GetVarint(std::span<const uint8_t> in, size_t& at, size_t& value) {
  value = 0;
  for (int shift = 0; shift < 28; shift += 7) {
    if (at >= in.size()) return false;
    const uint8_t b = in[at++];
    value |= size_t{b & 0x7Fu} << shift;
    if ((b & 0x80) == 0) return true;
  }
  return false;
}

void PutWord32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t Word32(std::span<const uint8_t> in, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t{in[at + i]} << (8 * i);
  return value;
}

uint64_t CheckSum(std::span<const uint8_t> bytes) {
  uint64_t sum = 0xcbf29ce484222325;  // FNV-1a
  for (const uint8_t b : bytes) sum = (sum ^ b) * 0x100000001b3;
  return sum;
}

// The first byte from `at` on that is not zero, or the end; a word at a time where it can.
size_t SkipZeros(const Flat& diff, size_t at) {
  while (at + 8 <= diff.size()) {
    uint64_t word;
    std::memcpy(&word, diff.data() + at, 8);
    if (word != 0) break;
    at += 8;
  }
  while (at < diff.size() && diff[at] == 0) ++at;
  return at;
}

// The first zero byte from `at` on, or the end; a word at a time where none is in it.
size_t SkipChanged(const Flat& diff, size_t at) {
  while (at + 8 <= diff.size()) {
    uint64_t word;
    std::memcpy(&word, diff.data() + at, 8);
    if (((word - 0x0101010101010101u) & ~word & 0x8080808080808080u) != 0) break;
    at += 8;
  }
  while (at < diff.size() && diff[at] != 0) ++at;
  return at;
}

// Runs of zeros and of changed bytes: (zeros, count, bytes) until the picture is covered.
std::vector<uint8_t> Pack(const Flat& diff) {
  std::vector<uint8_t> out;
  size_t at = 0;
  while (at < diff.size()) {
    const size_t begin = SkipZeros(diff, at);
    PutVarint(out, begin - at);
    size_t end = begin;
    while (end < diff.size()) {
      end = SkipChanged(diff, end);
      size_t gap = end;
      while (gap < diff.size() && gap - end < kShortestGap && diff[gap] == 0) ++gap;
      if (gap - end >= kShortestGap || gap == diff.size()) break;
      end = gap;
    }
    PutVarint(out, end - begin);
    out.insert(out.end(), diff.begin() + static_cast<ptrdiff_t>(begin),
               diff.begin() + static_cast<ptrdiff_t>(end));
    at = end;
  }
  return out;
}

// XORs a packed step into `into`; false when the bytes are no step.
bool Unpack(std::span<const uint8_t> packed, Flat& into) {
  size_t at = 0, pos = 0;
  while (pos < into.size()) {
    size_t zeros, count;
    if (!GetVarint(packed, at, zeros) || !GetVarint(packed, at, count)) return false;
    if (zeros + count == 0 || zeros > into.size() - pos) return false;
    pos += zeros;
    if (count > into.size() - pos || count > packed.size() - at) return false;
    for (size_t i = 0; i < count; ++i) into[pos + i] ^= packed[at + i];
    pos += count;
    at += count;
  }
  return at == packed.size();
}

void Flatten(const Planes& planes, Flat& flat) {
  for (size_t k = 0; k < planes.size(); ++k)
    std::memcpy(flat.data() + k * display::kPlaneBytes, planes[k].data(), display::kPlaneBytes);
}

void Unflatten(const Flat& flat, Planes& planes) {
  for (size_t k = 0; k < planes.size(); ++k)
    std::memcpy(planes[k].data(), flat.data() + k * display::kPlaneBytes, display::kPlaneBytes);
}

struct Kept {
  bool on = true;
  History history;
};

Kept& State() {
  static Kept kept;
  return kept;
}

}  // namespace

std::string HistoryFileName(std::string_view base) {
  return std::string(base) + std::string(kHistoryExtension);
}

Planes History::WhitePlanes() {
  Planes planes;
  for (display::Plane& plane : planes) plane.fill(0xFF);
  return planes;
}

void History::Add(const Planes& planes) {
  if (planes == newest_) return;
  Flat diff;
  for (size_t k = 0; k < planes.size(); ++k)
    for (size_t i = 0; i < display::kPlaneBytes; ++i)
      diff[k * display::kPlaneBytes + i] = planes[k][i] ^ newest_[k][i];
  auto step = std::make_shared<const std::vector<uint8_t>>(Pack(diff));
  bytes_ += step->size();
  steps_.push_back(std::move(step));
  newest_ = planes;
  Thin(kFoldBytesPerStep);
}

// Those folded in a thinning pass under way are empty places till its end.
size_t History::Steps() const {
  return static_cast<size_t>(
      std::count_if(steps_.begin(), steps_.end(), [](const Step& s) { return s != nullptr; }));
}

void History::Clear() {
  steps_.clear();
  newest_ = WhitePlanes();
  bytes_ = 0;
  thinAt_ = 0;
}

void History::SetBound(size_t bytes, size_t steps) {
  bound_ = bytes;
  mostSteps_ = std::max<size_t>(steps, 2);
}

// Step i goes; the next one then carries both changes.
void History::Fold(size_t i) {
  Flat both{};
  Unpack(*steps_[i], both);
  Unpack(*steps_[i + 1], both);
  auto merged = std::make_shared<const std::vector<uint8_t>>(Pack(both));
  bytes_ = bytes_ - steps_[i]->size() - steps_[i + 1]->size() + merged->size();
  steps_[i + 1] = std::move(merged);
  steps_[i] = nullptr;
}

// A pass over the older half folds every other step into the next; the folded ones are
// dropped at its end. A pass runs a few folds a step, so no settle waits for a whole one.
void History::Thin(size_t budget) {
  const auto over = [this] { return bytes_ > bound_ || steps_.size() > mostSteps_; };
  size_t work = 0;
  while (work < budget) {
    if (thinAt_ == 0) {
      if (!over() || steps_.size() < 3) return;
      thinAt_ = 1;
    }
    // Step indices inside a pass are those at its start: the folded stay as empty places.
    const size_t end = steps_.size() / 2 + 1;
    if (thinAt_ < end && thinAt_ < steps_.size() - 1) {
      work += steps_[thinAt_ - 1]->size() + steps_[thinAt_]->size() + 64;
      Fold(thinAt_ - 1);
      thinAt_ += 2;
      continue;
    }
    std::erase(steps_, nullptr);
    thinAt_ = 0;
    if (!over()) return;
  }
}

void History::ForEachStep(const std::function<void(const Planes&)>& visit) const {
  Flat flat;
  Flatten(WhitePlanes(), flat);
  Planes planes;
  for (const Step& step : steps_) {
    if (!step) continue;
    Unpack(*step, flat);
    Unflatten(flat, planes);
    visit(planes);
  }
}

std::vector<uint8_t> History::FileBytes() const {
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  out.push_back(kVersion);
  const auto count = static_cast<uint32_t>(Steps());
  out.reserve(out.size() + 4 + bytes_ + 4 * count + 8);
  PutWord32(out, count);
  for (const Step& step : steps_) {
    if (!step) continue;
    PutWord32(out, static_cast<uint32_t>(step->size()));
    out.insert(out.end(), step->begin(), step->end());
  }
  const uint64_t sum = CheckSum(out);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(sum >> (8 * i)));
  return out;
}

std::optional<History> History::FromFileBytes(std::span<const uint8_t> bytes) {
  const size_t head = kMagic.size() + 1 + 4;
  if (bytes.size() < head + 8 || bytes.size() > kLargestHistoryFile) return std::nullopt;
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin()) || bytes[kMagic.size()] != kVersion)
    return std::nullopt;
  const auto body = bytes.first(bytes.size() - 8);
  uint64_t sum = 0;
  for (int i = 0; i < 8; ++i) sum |= uint64_t{bytes[body.size() + i]} << (8 * i);
  if (sum != CheckSum(body)) return std::nullopt;
  const uint32_t count = Word32(bytes, kMagic.size() + 1);
  History history;
  Flat flat;
  Flatten(history.newest_, flat);
  size_t at = head;
  for (uint32_t s = 0; s < count; ++s) {
    if (body.size() - at < 4) return std::nullopt;
    const uint32_t size = Word32(body, at);
    at += 4;
    if (size > body.size() - at) return std::nullopt;
    const auto packed = body.subspan(at, size);
    if (!Unpack(packed, flat)) return std::nullopt;
    history.steps_.push_back(
        std::make_shared<const std::vector<uint8_t>>(packed.begin(), packed.end()));
    history.bytes_ += size;
    at += size;
  }
  if (at != body.size()) return std::nullopt;
  Unflatten(flat, history.newest_);
  // One written under a larger bound is thinned to ours as it grows.
  return history;
}

bool History::operator==(const History& other) const {
  if (newest_ != other.newest_ || bytes_ != other.bytes_) return false;
  std::vector<const std::vector<uint8_t>*> mine, theirs;
  for (const Step& s : steps_)
    if (s) mine.push_back(s.get());
  for (const Step& s : other.steps_)
    if (s) theirs.push_back(s.get());
  return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                    [](const auto* a, const auto* b) { return a == b || *a == *b; });
}

void KeepHistory(bool on) {
  State().on = on;
  State().history.Clear();
}

bool HistoryKept() { return State().on; }

History& PictureHistory() { return State().history; }

std::optional<History> ReadHistory(std::string_view base, const Planes& planes) {
  const std::string name = HistoryFileName(base);
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      static_cast<size_t>(info.st_size) <= kLargestHistoryFile) {
    bytes.resize(static_cast<size_t>(info.st_size));
    const ssize_t got = core::ReadUpTo(fd, bytes.data(), bytes.size());
    bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
  }
  ::close(fd);
  std::optional<History> history = History::FromFileBytes(bytes);
  if (!history || history->Newest() != planes) return std::nullopt;
  return history;
}

namespace {

Planes PagePlanes(int page) {
  Planes planes;
  for (int k = 0; k < display::kPlaneCount; ++k) planes[k] = display::ReadPagePlane(page, k);
  return planes;
}

}  // namespace

void SavePicture(std::string_view base) {
  if (!HistoryKept()) {
    SavePlanePicture(base, kPictureExtension);
    return;
  }
  // The history ends with the picture saved, whatever settled last.
  History& history = PictureHistory();
  history.Add(PagePlanes(0));
  const std::vector<uint8_t> bytes = history.FileBytes();
  SavePlanePicture(base, kPictureExtension, FileToSave{HistoryFileName(base), bytes});
}

void LoadPicture(std::string_view base) {
  LoadPlanePicture(base, kPictureExtension);
  if (!HistoryKept()) return;
  std::optional<History> history = ReadHistory(base, PagePlanes(0));
  PictureHistory() = history ? std::move(*history) : History();
}

}  // namespace pictures
