// The program's side of the recovery copy: a snapshot of the picture page at each settled
// change, handed to a writer thread that keeps only the newest one waiting, or written at once
// where there are no threads.
#include "program/recovery.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "shell/page_roles.h"
#include "shell/picture_settled.h"
#include "shell/shell.h"

namespace program {

namespace {

using shell::page_roles::kBlankPage;
using shell::page_roles::kPicturePage;
using shell::page_roles::kUndoPage;
using Planes = std::array<display::Plane, display::kPlaneCount>;

Planes PicturePlanes() {
  Planes planes;
  for (int k = 0; k < display::kPlaneCount; ++k)
    planes[k] = display::ReadPagePlane(kPicturePage, k);
  return planes;
}

class Writer {
 public:
  Writer(const std::filesystem::path& path, RecoveryWriter mode)
      : folder_(path, true),
        thread_(mode == RecoveryWriter::Thread ? std::thread([this] { Run(); }) : std::thread()) {}
  ~Writer() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  RecoveryFolder& Folder() { return folder_; }

  // A newer copy replaces one not yet taken; the lock is held for a pointer's move.
  void Offer(std::unique_ptr<RecoveryCopy> copy) {
    if (!thread_.joinable()) {
      Take(*copy);
      return;
    }
    {
      const std::lock_guard lock(mutex_);
      pending_.swap(copy);
    }
    wake_.notify_all();
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_ == nullptr && !writing_; });
  }

  void SetHook(std::function<void()> hook) {
    const std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return pending_ != nullptr || stopping_; });
      if (pending_ == nullptr) return;
      const std::unique_ptr<RecoveryCopy> copy = std::move(pending_);
      writing_ = true;
      lock.unlock();
      Take(*copy);
      lock.lock();
      writing_ = false;
      idle_.notify_all();
    }
  }

  void Take(const RecoveryCopy& copy) {
    std::function<void()> hook;
    {
      const std::lock_guard lock(mutex_);
      hook = hook_;
    }
    if (hook) hook();
    Write(copy);
  }

  // Settles often repeat a copy (a release after an undo, a tool left untouched).
  void Write(const RecoveryCopy& copy) {
    const bool worth = WorthRecovering(copy);
    if (written_ && (worth ? *written_ == copy : !WorthRecovering(*written_))) return;
    try {
      folder_.Put(copy);
      written_ = copy;
    } catch (const std::system_error& error) {
      written_.reset();
      // Said once: the drawing goes on, it is only not kept.
      if (!warned_) std::fprintf(stderr, "quortel-paint: %s\n", error.what());
      warned_ = true;
    }
  }

  RecoveryFolder folder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::unique_ptr<RecoveryCopy> pending_;
  bool writing_ = false;
  bool stopping_ = false;
  std::function<void()> hook_;
  // The writer's own: what the file holds now.
  std::optional<RecoveryCopy> written_;
  bool warned_ = false;
  std::thread thread_;  // last: starts once the rest is ready; none for an inline writer
};

struct Recovery {
  std::unique_ptr<Writer> writer;
  bool armed = false;
  // The picture as its last SAVE or LOAD left it; none before either, or after a recovery.
  std::optional<Planes> kept;
  SettleCosts costs;
};

Recovery& State() {
  static Recovery recovery;
  return recovery;
}

void Settle(shell::Settled how) {
  Recovery& r = State();
  if (!r.armed || !r.writer) return;
  const auto begin = std::chrono::steady_clock::now();
  auto copy = std::make_unique<RecoveryCopy>();
  copy->planes = PicturePlanes();
  copy->name = shell::State().pictureName;
  if (pictures::HistoryKept()) copy->history = pictures::PictureHistory();
  if (how == shell::Settled::Kept) r.kept = copy->planes;
  copy->changed = !r.kept || *r.kept != copy->planes;
  r.writer->Offer(std::move(copy));
  const int64_t ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin)
          .count();
  ++r.costs.count;
  r.costs.totalNs += ns;
  r.costs.longestNs = std::max(r.costs.longestNs, ns);
}

}  // namespace

void EnableRecovery(const std::filesystem::path& folder, RecoveryWriter writer) {
  DisableRecovery();
  State().writer = std::make_unique<Writer>(folder, writer);
  shell::SetPictureSettledListener(&Settle);
}

void DisableRecovery() {
  Recovery& r = State();
  shell::SetPictureSettledListener(nullptr);
  if (r.writer) r.writer->Wait();
  r = Recovery{};
}

bool RecoveryEnabled() { return State().writer != nullptr; }

void DisarmRecovery() {
  State().armed = false;
  State().kept.reset();
}

void RecoverPicture(bool putBack) {
  Recovery& r = State();
  if (!r.writer) return;
  r.kept.reset();
  if (const std::optional<RecoveryCopy> copy = putBack ? r.writer->Folder().Read() : std::nullopt;
      copy && WorthRecovering(*copy)) {
    // As LOAD leaves it: the picture on its page, an undo that brings back white.
    for (int k = 0; k < display::kPlaneCount; ++k)
      display::WritePagePlane(kPicturePage, k, copy->planes[k]);
    display::CopyPage(kBlankPage, kUndoPage);
    shell::State().pictureName = copy->name;
    if (pictures::HistoryKept()) pictures::PictureHistory() = copy->history;
    shell::RefreshStatusPanel();
  }
  r.armed = true;
}

void EndRecovery(bool deliberate) {
  Recovery& r = State();
  if (!r.armed || !r.writer) return;
  if (deliberate) {
    // Nothing to recover: a copy marked unchanged removes the file.
    auto none = std::make_unique<RecoveryCopy>();
    r.writer->Offer(std::move(none));
  } else {
    Settle(shell::Settled::Changed);
  }
  r.armed = false;
  r.writer->Wait();
}

SettleCosts SettleCostsSoFar() { return State().costs; }

void SetRecoveryWriteHook(std::function<void()> hook) {
  if (State().writer) State().writer->SetHook(std::move(hook));
}

}  // namespace program
