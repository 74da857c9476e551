#pragma once
// The machine in a real window, through SDL, on the shared host loop (machine/host/host_loop.h).
//
// It implements: the window (resizable, 4:3 letterboxed, full screen by Alt+Enter, F11 or
// --fullscreen; --grab, --noquit), the mouse and its three buttons, the keys and typed text in
// any layout, Ctrl+Z as the middle button, the pointer keys for --keyboard, the latch shown in
// the title, a rest that waits on the X connection, sound through an SDL audio device, and
// the end on the window's close, SIGTERM, SIGINT or SIGHUP.
// It lacks: touch (fingers come as the mouse SDL makes of them), pictures handed over by the
// desktop (a dropped file), and the web app's margin buttons.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "machine/host/host_loop.h"
#include "machine/host/shown_frame.h"
#include "machine/machine.h"
#include "machine/sdl/key_map.h"
#include "machine/sdl/presenter.h"
#include "settings/settings.h"

struct SDL_Window;
struct SDL_Rect;
struct SDL_MouseMotionEvent;
union SDL_Event;

namespace machine {

class SdlMachine : public HostLoop {
 public:
  // Opens the window "Quortel Paint" at the largest whole scale that fits the desktop, drawn
  // through the window's own surface unless a renderer is asked for (presenter.h). Throws
  // std::runtime_error when SDL cannot give a window or a way to draw into it.
  explicit SdlMachine(const settings::Settings& chosen = {});
  ~SdlMachine() override;
  SdlMachine(const SdlMachine&) = delete;
  SdlMachine& operator=(const SdlMachine&) = delete;

  // Closing the window (unless --noquit), SIGTERM, SIGINT or SIGHUP throws
  // core::ProgramEnd{0} from PassSlot() and WaitPoll().
  HostPointer Pointer() override;
  // A window always has a mouse behind it.
  bool PointingDevicePresent() override { return true; }
  int64_t NowMicroseconds() override;
  // Whether sound reaches a device (looked for when the first handler is set); without one
  // the timer follows the wall clock, silently.
  bool AudioDeviceOpen() const { return Speaker()->OutputOpen(); }
  // Whether the device is open and its callback keeps the timer: not while it rests.
  bool AudioDeviceKeepsTime() const { return Speaker()->OutputKeepsTime(); }

  // Call once the machine is installed. When the process ends from elsewhere (the X
  // library ends it when the display goes away), the window must not be closed again:
  // that would wait for a display that is gone.
  static void SkipCleanupAtExit();

  // Frames actually drawn (due frames equal to the one on screen are not), for tests.
  int64_t FramesRendered() const { return framesRendered_; }

 private:
  using Clock = std::chrono::steady_clock;

  // The loop's wants.
  void PumpEvents() override;
  void Wait(HostWait how, int64_t now, int64_t until) override;
  bool Present(const PlaneView& planes, const ArrowState& arrow) override;
  bool InputCame() override { return inputArrived_.exchange(false); }
  bool EventsQueued() override;
  void ShowLatch(bool /*held*/) override { ShowLatchInTitle(); }

  void RestUntil(int64_t now, int64_t until);
  static int WatchEvents(void* self, SDL_Event* event);
  static void EndOnHangUp();
  void TraceSdlEvent(const SDL_Event& event);
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_Event& event);
  std::optional<HandEvent> HandEventOf(const SDL_Event& event) const;
  void ShowLatchInTitle();
  void HostPointerMoved();
  void ToggleFullScreen();
  bool EnterFullScreen();
  void LeaveFullScreen();
  void PlaceWindow(const SDL_Rect& place, bool bordered);
  bool AwaitWindowSize(int width, int height) const;
  void TakeUpWindow();
  bool RestatesStalePointer(const SDL_MouseMotionEvent& motion);
  void FitFrameOnDesktop(int usableW, int usableH, int scale);
  void ReadRefreshRate();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;

  Clock::time_point start_ = Clock::now();
  // Set from SDL's event watch: input reached the queue; any event did.
  std::atomic<bool> inputArrived_{false};
  std::atomic<bool> eventArrived_{false};
  // Whether the video driver can wait for input without polling.
  bool blockingWait_ = false;
  // The X connection's socket (-1: not on X), and when SDL last waited on it itself.
  int xConnection_ = -1;
  int64_t lastSdlRest_ = INT64_MIN / 2;
  bool drewSinceRest_ = false;  // a frame went to the X connection since the last rest
  // SDL's last read of its events found none and nothing went to the X connection since, and
  // a pass's sleep watched the connection and saw nothing come: SDL need not read it again.
  bool xDry_ = false;
  bool sleptQuietly_ = false;
  int64_t lastSdlPump_ = INT64_MIN / 2;
  // Events whose handling may talk to the display: all but the pointer's motion (for which
  // neither SDL nor the machine asks the server anything) and SDL's end-of-read marker.
  std::atomic<int64_t> eventsBeyondMotion_{0};

  int64_t framesRendered_ = 0;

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
  CtrlZ ctrlZ_;  // held, it is the middle button
  bool titleShowsLatch_ = false;

  // What the parent or teacher set.
  const settings::Settings settings_;
};

}  // namespace machine
