#pragma once
// The machine in a real window: paces the polling loops, pumps the host's events, shows the
// visual page when a frame is due and reports the pointer in picture pixels.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "machine/host/held_back_releases.h"
#include "machine/host/pass_pacer.h"
#include "machine/host/present_rule.h"
#include "machine/host/shown_frame.h"
#include "machine/host/speaker_clock.h"
#include "machine/machine.h"
#include "machine/sdl/key_map.h"
#include "machine/sdl/presenter.h"
#include "settings/settings.h"

struct SDL_Window;
struct SDL_Rect;
struct SDL_MouseMotionEvent;
union SDL_Event;

namespace machine {

class SdlMachine : public Machine {
 public:
  // Opens the window "Quortel Paint" at the largest whole scale that fits the desktop.
  // Throws std::runtime_error when SDL cannot give a window and a renderer.
  explicit SdlMachine(const settings::Settings& chosen = {});
  ~SdlMachine() override;
  SdlMachine(const SdlMachine&) = delete;
  SdlMachine& operator=(const SdlMachine&) = delete;

  // Closing the window (unless --noquit), SIGTERM, SIGINT or SIGHUP throws
  // core::ProgramEnd{0} from these two.
  void PassSlot() override;
  void WaitPoll() override;
  void BeforeShownPageReplaced() override;
  void ShowPlanes(const PlaneView& planes) override;
  void SetArrow(bool visible, int x, int y) override;
  HostPointer Pointer() override;
  // A window always has a mouse behind it.
  bool PointingDevicePresent() override { return true; }
  int64_t NowMicroseconds() override;
  void SetStepTimerHandler(StepTimerHandler* handler) override;
  void LockAudio() override { speaker_.Lock(); }
  void UnlockAudio() override { speaker_.Unlock(); }
  // Whether sound reaches a device (looked for when the first handler is set); without one
  // the timer follows the wall clock, silently.
  bool AudioDeviceOpen() const { return speaker_.OutputOpen(); }
  // Whether the device is open and its callback keeps the timer: not while it rests.
  bool AudioDeviceKeepsTime() const { return speaker_.OutputKeepsTime(); }

  // Call once the machine is installed. When the process ends from elsewhere (the X
  // library ends it when the display goes away), the window must not be closed again:
  // that would wait for a display that is gone.
  static void SkipCleanupAtExit();

  // Frames actually drawn (due frames equal to the one on screen are not), for tests.
  int64_t FramesRendered() const { return framesRendered_; }

 private:
  using Clock = std::chrono::steady_clock;

  // Waits until the next pass is due; says how it last waited.
  PassWait KeepPace();
  void RestUntil(int64_t now, int64_t until);
  void NoteHostInput(int64_t now);
  static int WatchEvents(void* self, SDL_Event* event);
  static void EndOnHangUp();
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_Event& event);
  void ToggleFullScreen();
  bool EnterFullScreen();
  void LeaveFullScreen();
  void PlaceWindow(const SDL_Rect& place, bool bordered);
  bool AwaitWindowSize(int width, int height) const;
  void TakeUpWindow();
  bool RestatesStalePointer(const SDL_MouseMotionEvent& motion);
  void FitFrameOnDesktop(int usableW, int usableH, int scale);
  void ReadRefreshRate();
  void PresentIfDue();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;

  Clock::time_point start_ = Clock::now();
  PassPacer pacer_;
  // Set from SDL's event watch: input reached the queue; any event did.
  std::atomic<bool> inputArrived_{false};
  std::atomic<bool> eventArrived_{false};
  // Whether the video driver can wait for input without polling.
  bool blockingWait_ = false;
  // The X connection's socket (-1: not on X), and when SDL last waited on it itself.
  int xConnection_ = -1;
  int64_t lastSdlRest_ = INT64_MIN / 2;
  bool drewSinceRest_ = false;  // a frame went to the X connection since the last rest

  FrameBeat frameBeat_;
  int64_t framesRendered_ = 0;
  bool pictureChanging_ = false;  // the last due frame differed from the one before
  PresentRule presentRule_{[this] { PresentIfDue(); }};
  PlaneView shown_{};
  ArrowState arrow_{};

  // The host pointer in window pixels, and the window size it is mapped through: the size
  // SDL draws at, made to agree with the window's real size after every full-screen change.
  int windowW_ = 0;
  int windowH_ = 0;
  // How the window fills the screen: not at all, through the desktop's full-screen state, or
  // placed over the screen by the machine where no window manager took that request up.
  enum class FullScreen { kOff, kByDesktop, kPlaced };
  FullScreen fullScreen_ = FullScreen::kOff;
  // SDL's own idea of the pointer while it lags behind the one taken up from the X server.
  bool sdlPointerStale_ = false;
  int sdlPointerX_ = 0, sdlPointerY_ = 0;
  // Where the window was before it filled the screen.
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
  int mouseX_ = 0;
  int mouseY_ = 0;
  HostPointer buttons_{};
  CtrlZ ctrlZ_;  // held, it is the middle button
  HeldBackReleases heldBack_;

  // What the parent or teacher set; read before speaker_ is made.
  const settings::Settings settings_;
  // The speaker's timer: the audio device's callback, or the wall clock at each poll.
  SpeakerClock speaker_;
};

}  // namespace machine
