#pragma once
// The unsaved picture kept for the next start: a copy of the picture page, its name and
// whether it changed since the last SAVE or LOAD, in a folder of the user's. A writer thread
// writes it each time a change settles, so a stroke never waits for the disk (a build without
// threads writes it in the settle itself); at the next start the program puts it back in
// place. Off unless EnableRecovery is called.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/text.h"
#include "display/display.h"
#include "pictures/history.h"

namespace program {

struct RecoveryCopy {
  std::array<display::Plane, display::kPlaneCount> planes{};
  core::Text name;  // PictureName: up to seven of "?" to "Z"
  bool changed = false;
  pictures::History history;  // how it came to be, as SAVE would keep it
  bool operator==(const RecoveryCopy&) const = default;
};

// A copy worth keeping: changed since its last SAVE or LOAD, and not all white.
bool WorthRecovering(const RecoveryCopy& copy);

// The copy's file: the picture with a check sum, then its history with one of its own, so a
// damaged or foreign file is never taken. A file of the previous version (no history) is read.
std::string RecoveryFileBytes(const RecoveryCopy& copy);
std::optional<RecoveryCopy> RecoveryCopyFromBytes(std::string_view bytes);

// $XDG_STATE_HOME/quortel-paint (an absolute XDG_STATE_HOME only), else
// $HOME/.local/state/quortel-paint; empty when neither is set.
std::filesystem::path UserRecoveryFolder();

// The folder the copy lives in, made (mode 700) when missing. Never follows a link at the
// folder itself or at the file; the file is replaced through a temporary created exclusively
// beside it, flushed and renamed, and the folder flushed after. Leftover temporaries of an
// earlier run are removed on opening.
//
// Several programs of one user may run at once (two windows), each with a copy of its own:
// "unsaved-picture" for the first, as a single window always kept it, "unsaved-picture.N" for
// others. A running program holds its copy by a lock (on the folder itself for the first, on
// "unsaved-picture.N.lock" beside the others), which the kernel lets go when the program ends
// however it ends. On opening, a program takes
// over the newest copy no running program holds (the one a start puts back), else a place
// whose copy is missing or damaged; it never writes or removes a copy another program holds.
class RecoveryFolder {
 public:
  // Throws std::system_error when the folder cannot be made or opened, or is not the
  // user's own. Without `ownCopy` it uses "unsaved-picture" and holds nothing: one writer only.
  explicit RecoveryFolder(const std::filesystem::path& path, bool ownCopy = false);
  ~RecoveryFolder();
  RecoveryFolder(const RecoveryFolder&) = delete;
  RecoveryFolder& operator=(const RecoveryFolder&) = delete;

  // The copy there, if any and whole.
  std::optional<RecoveryCopy> Read() const;
  // Writes a copy worth keeping; removes the file for any other. Throws std::system_error.
  void Put(const RecoveryCopy& copy);

  static constexpr const char* kFileName = "unsaved-picture";
  // This one's copy in the folder: kFileName, or kFileName + ".N".
  std::string FileName() const;

 private:
  void ClaimCopy();
  std::optional<RecoveryCopy> ReadPlace(int place) const;
  void RemoveLeftovers();
  int folder_ = -1;
  int place_ = 0;  // 0 for kFileName, N for kFileName + ".N"
  int lock_ = -1;  // held while this lives; none without `ownCopy`
};

// --- The program's use of it ------------------------------------------------------------
// Who writes the copy: a thread of its own, or the settle itself (the web app has no threads;
// there a settle returns once the copy is written).
enum class RecoveryWriter { Thread, Inline };
// From now on each run keeps its picture in `folder`; a copy already there is put in place
// at the next start. Throws std::system_error when the folder cannot be used.
void EnableRecovery(const std::filesystem::path& folder,
                    RecoveryWriter writer = RecoveryWriter::Thread);
// Waits for the writer and stops keeping copies.
void DisableRecovery();
bool RecoveryEnabled();
// Back to the start of a run: nothing is kept until RecoverPicture.
void DisarmRecovery();

// After start-up: the copy put in place as LOAD would put its picture, with its name, still
// marked changed (unless not `putBack`); from here on settled changes are kept.
void RecoverPicture(bool putBack = true);

// The end of a run. A deliberate end (QUIT) leaves nothing to recover; any other end writes
// the picture as it stands. Waits until the disk has it; does nothing before RecoverPicture.
void EndRecovery(bool deliberate);

// What the settles cost the program thread since recovery was enabled (measurements).
struct SettleCosts {
  int count = 0;
  int64_t longestNs = 0;
  int64_t totalNs = 0;
};
SettleCosts SettleCostsSoFar();
// Called by the writer before each write, on its thread; for tests that hold it up.
void SetRecoveryWriteHook(std::function<void()> hook);

}  // namespace program
