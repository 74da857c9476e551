#include "machine/sdl/sdl_machine.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <thread>

#include "machine/host/window_mapping.h"
#include "machine/sdl/audio_device.h"
#include "machine/sdl/x_connection.h"

namespace machine {

namespace {

constexpr int kDefaultRefreshRate = 60;
// However quiet the host, SDL reads its events itself this often (it keeps the screen saver
// off from there).
constexpr int64_t kSdlRestMicroseconds = 1000000;
// SDL marks the end of each read of its queue with an event of its own (SDL_POLLSENTINEL,
// which older headers lack).
constexpr Uint32 kPollSentinel = 0x7F00;

// Video drivers whose wait for an event blocks; on others SDL polls it every millisecond,
// which costs more than it saves, so a rest is a plain sleep there.
bool WaitBlocks(const char* driver) {
  if (driver == nullptr) return false;
  for (const char* name : {"x11", "wayland", "windows", "cocoa"}) {
    if (std::strcmp(driver, name) == 0) return true;
  }
  return false;
}

// Sleeps until `when`, all of it; says whether a signal came meanwhile.
bool SleepUntil(std::chrono::steady_clock::time_point when) {
#ifdef __linux__
  // The steady clock is CLOCK_MONOTONIC here.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch());
  const timespec at{static_cast<time_t>(ns.count() / 1000000000),
                    static_cast<long>(ns.count() % 1000000000)};
  bool interrupted = false;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) interrupted = true;
  return interrupted;
#else
  std::this_thread::sleep_until(when);
  return false;
#endif
}

// Set by an exit handler: the process is ending past main's own clean-up.
bool processEnding = false;

}  // namespace

SdlMachine::SdlMachine(const settings::Settings& chosen)
    : HostLoop({.hands = settings::HandSettingsOf(chosen),
                .clock = LoopClock::kWall,
                .openOutput = [silent = chosen.noSound]() -> std::unique_ptr<AudioOutput> {
                  // Without a device the wall clock keeps the speaker's timer, as it does
                  // where no device opens: every timing stays.
                  if (silent) return nullptr;
                  return AudioDevice::Open();
                },
                .longestBusy = 0}),
      settings_(chosen) {
  // Presents must never wait for the display: the loops poll between them.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // A 320x200 picture is drawn in software for less than a GL driver costs: without a
  // graphics card (a VM, Xvfb) that driver is itself a software rasteriser with a thread per
  // core and some 80 MB of its own. Not even the window's buffer goes through GL. Set in the
  // environment, either hint still wins.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A kiosk's window ignores its close; SDL_QUIT then comes only from SIGTERM or SIGINT. Set
  // either way: a hint outlives the machine that set it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, settings_.noQuit ? "0" : "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
  }
  try {
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int scale = WindowScaleToFit(usable.w, usable.h);
    window_ = SDL_CreateWindow("Quortel Paint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kPageWidth * scale, kShownHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    FitFrameOnDesktop(usable.w, usable.h, scale);
    SDL_SetWindowMinimumSize(window_, kPageWidth, kShownHeight);
    if (settings_.grab) SDL_SetWindowGrab(window_, SDL_TRUE);
    presenter_ = std::make_unique<Presenter>(window_);
  } catch (...) {
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw;
  }
  // The driver draws its own arrow into the picture; the system one would be a second.
  SDL_ShowCursor(SDL_DISABLE);
  // Typed characters arrive as text, in whatever layout the keyboard has.
  SDL_StartTextInput();
  SDL_GetWindowSize(window_, &windowW_, &windowH_);
  // Until the pointer moves it rests in the middle, as a freshly reset driver's does.
  mouseX_ = windowW_ / 2;
  mouseY_ = windowH_ / 2;
  ReadRefreshRate();
  blockingWait_ = WaitBlocks(SDL_GetCurrentVideoDriver());
  xConnection_ = XConnectionOf(window_);
  // As F11 would, before the first frame.
  if (settings_.fullScreen) ToggleFullScreen();
  SDL_AddEventWatch(&SdlMachine::WatchEvents, this);
  EndOnHangUp();
}

void SdlMachine::SkipCleanupAtExit() {
  std::atexit([] { processEnding = true; });
}

SdlMachine::~SdlMachine() {
  // Closing the device waits for its callback: no step runs once the machine is going.
  CloseSoundOutput();
  if (processEnding) return;
  SDL_DelEventWatch(&SdlMachine::WatchEvents, this);
  presenter_.reset();
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlMachine::FitFrameOnDesktop(int usableW, int usableH, int scale) {
  // The window manager's frame must fit too. It is known only a little after the window is
  // mapped, and never without a window manager, so wait for it briefly.
  int top = 0, left = 0, bottom = 0, right = 0;
  for (int tries = 0; tries < 20; ++tries) {
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
    if (top + left + bottom + right > 0) break;
    SDL_Delay(5);
  }
  const int framed = WindowScaleToFit(usableW - left - right, usableH - top - bottom);
  if (framed >= scale) return;
  SDL_SetWindowSize(window_, kPageWidth * framed, kShownHeight * framed);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlMachine::ReadRefreshRate() {
  int rate = 0;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) rate = mode.refresh_rate;
  if (rate <= 0 && SDL_GetWindowDisplayMode(window_, &mode) == 0) rate = mode.refresh_rate;
  if (rate <= 0) rate = kDefaultRefreshRate;
  Beat().SetPeriod(1000000 / rate);
}

int SdlMachine::WatchEvents(void* self, SDL_Event* event) {
  // Keys, text and the mouse: a hand at work. Window events are the desktop's.
  SdlMachine& machine = *static_cast<SdlMachine*>(self);
  if (event->type >= SDL_KEYDOWN && event->type <= SDL_MOUSEWHEEL) machine.inputArrived_ = true;
  if (event->type != kPollSentinel) {
    machine.eventArrived_ = true;
    if (event->type != SDL_MOUSEMOTION) ++machine.eventsBeyondMotion_;
  }
  return 1;
}

void SdlMachine::Wait(HostWait how, int64_t now, int64_t until) {
  switch (how) {
    case HostWait::kForInput:
      RestUntil(now, until);
      break;
    case HostWait::kSleep:
      // A pass's own wakeup costs more than the pass: each is a timer alone, never one more
      // for input that came meanwhile (it waits for the pass anyway). A look at the X
      // connection afterwards tells whether anything came, so a quiet pass spares SDL's read.
      // A signal (SIGTERM's quit comes as an event SDL makes of it) is no quiet pass either.
      if (SleepUntil(start_ + std::chrono::microseconds(until))) {
        sleptQuietly_ = false;
        xDry_ = false;
      } else if (xConnection_ >= 0 && xDry_ && now - lastSdlPump_ < kSdlRestMicroseconds) {
        sleptQuietly_ = !XConnectionReadable(xConnection_);
        xDry_ = sleptQuietly_;
      }
      break;
    case HostWait::kSound:
      std::this_thread::sleep_for(std::chrono::microseconds(until - now));
      break;
    default:
      break;
  }
}

bool SdlMachine::EventsQueued() {
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void SdlMachine::RestUntil(int64_t now, int64_t until) {
  // Whole milliseconds, rounded up: waking early would only mean waiting again.
  const int ms = static_cast<int>((until - now + 999) / 1000);
  // The X connection can be watched alone only when SDL read it dry and nothing touched it
  // since: no event came (handling one may talk to the display) and no frame was drawn.
  const bool quiet = !eventArrived_.exchange(false) && !drewSinceRest_;
  drewSinceRest_ = false;
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    PumpEvents();
  } else if (xConnection_ >= 0 && quiet && now - lastSdlRest_ < kSdlRestMicroseconds) {
    if (WaitForXConnection(xConnection_, ms)) PumpEvents();
  } else if (blockingWait_) {
    lastSdlRest_ = now;
    // The wait reads the host's events as it ends; what it found is handled now, or the
    // next wait would end at once on it.
    if (SDL_WaitEventTimeout(nullptr, ms) == 1) PumpEvents();
  } else {
    lastSdlRest_ = now;
    std::this_thread::sleep_until(start_ + std::chrono::microseconds(until));
    PumpEvents();
  }
}

bool SdlMachine::Present(const PlaneView& planes, const ArrowState& arrow) {
  if (!presenter_->Present(planes, arrow)) return false;
  ++framesRendered_;
  drewSinceRest_ = true;
  xDry_ = false;
  return true;
}

HostPointer SdlMachine::Pointer() {
  const PicturePoint point = WindowToPicture(mouseX_, mouseY_, FitPicture(windowW_, windowH_));
  return Look(point.x, point.y, ctrlZ_.Held());
}

int64_t SdlMachine::NowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
}

}  // namespace machine
