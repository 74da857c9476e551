#pragma once
// When a host shows a due frame. A loop that wipes the shown page and draws again must never
// be caught between the two, so a poll (a pass slot or a sound-wait poll) shows a due frame
// only if the page was not wholly replaced since the previous poll; and just before a whole
// replacement the due frame shows the page as it stands. When a frame is due is the host's
// own beat: it hands that check over as PresentIfDue.
#include <functional>
#include <utility>

namespace machine {

class PresentRule {
 public:
  explicit PresentRule(std::function<void()> presentIfDue)
      : presentIfDue_(std::move(presentIfDue)) {}
  // The check belongs to the host that made it.
  PresentRule(const PresentRule&) = delete;
  PresentRule& operator=(const PresentRule&) = delete;

  // A poll. `mayShow` false: the host has its own reason to show nothing at this one (a burst
  // of passes shows its frame at the last). Either way the poll ends the replacement's hold.
  void Poll(bool mayShow = true) {
    if (mayShow && !replacedSincePoll_) presentIfDue_();
    replacedSincePoll_ = false;
  }

  void BeforeShownPageReplaced() {
    presentIfDue_();
    replacedSincePoll_ = true;
  }

 private:
  std::function<void()> presentIfDue_;
  bool replacedSincePoll_ = false;
};

}  // namespace machine
