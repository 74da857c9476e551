#include "machine/sdl/sdl_machine.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "machine/sdl/audio_device.h"
#include "machine/sdl/x_connection.h"
#include "machine/host/window_mapping.h"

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

// Set by an exit handler: the process is ending past main's own clean-up.
bool processEnding = false;

}  // namespace

SdlMachine::SdlMachine(const settings::Settings& chosen)
    : settings_(chosen),
      speaker_([this] { return NowMicroseconds(); },
               [silent = chosen.noSound]() -> std::unique_ptr<AudioOutput> {
                 // Without a device the wall clock keeps the speaker's timer, as it does
                 // where no device opens: every timing stays.
                 if (silent) return nullptr;
                 return AudioDevice::Open();
               }) {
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
                               kPageWidth * scale, kShownHeight * scale,
                               SDL_WINDOW_RESIZABLE);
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
  speaker_.CloseOutput();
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
  frameBeat_.SetPeriod(1000000 / rate);
}

int SdlMachine::WatchEvents(void* self, SDL_Event* event) {
  // Keys, text and the mouse: a hand at work. Window events are the desktop's.
  SdlMachine& machine = *static_cast<SdlMachine*>(self);
  if (event->type >= SDL_KEYDOWN && event->type <= SDL_MOUSEWHEEL) machine.inputArrived_ = true;
  if (event->type != kPollSentinel) machine.eventArrived_ = true;
  return 1;
}

void SdlMachine::NoteHostInput(int64_t now) {
  // A held button is a hand at work even while the pointer stands still.
  if (inputArrived_.exchange(false) || buttons_.left || buttons_.right || buttons_.middle) {
    NoteInput(pacer_, now);
  }
}

PassWait SdlMachine::KeepPace() {
  PassWait waited = PassWait::kNone;
  for (;;) {
    const int64_t now = NowMicroseconds();
    const int64_t frameDue = pictureChanging_ ? frameBeat_.NextDue() : INT64_MAX;
    const PassPlan plan = PlanPass(pacer_, now, frameDue);
    if (plan.wait == PassWait::kNone) return waited;
    if (plan.wait == PassWait::kForInput) {
      RestUntil(now, plan.until);
    } else {
      std::this_thread::sleep_until(start_ + std::chrono::microseconds(plan.until));
    }
    waited = plan.wait;
    const int64_t woke = NowMicroseconds();
    NoteHostInput(woke);
    WaitEnded(pacer_, woke);
  }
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

void SdlMachine::SetStepTimerHandler(StepTimerHandler* handler) {
  speaker_.SetStepTimerHandler(handler);
}

void SdlMachine::PassSlot() {
  heldBack_.PassBegins(NowMicroseconds());
  const PassWait waited = KeepPace();
  const int64_t now = NowMicroseconds();
  // The host is asked for events once a wakeup, not once a pass: a rest has just asked it,
  // and the passes of a burst happen at one moment. Each read of the X connection costs a
  // few system calls. Events already queued are always handled.
  const bool burstGoesOn = waited == PassWait::kNone && pacer_.nextPass <= pacer_.owedUntil;
  const bool askHost = waited == PassWait::kSleep || (waited == PassWait::kNone && !burstGoesOn);
  const bool lastDue = TakePass(pacer_, now);
  speaker_.RunDueSteps();
  speaker_.RestOutputIfIdle();
  if (askHost || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    PumpEvents();
  }
  NoteHostInput(now);
  // A burst's passes all run at once; its frame shows the page as the last of them left it.
  presentRule_.Poll(lastDue);
}

void SdlMachine::WaitPoll() {
  heldBack_.PassBegins(NowMicroseconds());
  std::this_thread::sleep_for(std::chrono::microseconds(speaker_.WaitRest()));
  speaker_.RunDueSteps();
  PumpEvents();
  NoteHostInput(NowMicroseconds());
  presentRule_.Poll();
}

void SdlMachine::BeforeShownPageReplaced() { presentRule_.BeforeShownPageReplaced(); }

void SdlMachine::ShowPlanes(const PlaneView& planes) { shown_ = planes; }

void SdlMachine::SetArrow(bool visible, int x, int y) { arrow_ = {visible, x, y}; }

void SdlMachine::PresentIfDue() {
  if (shown_.plane[0] == nullptr) return;
  const int64_t now = NowMicroseconds();
  if (!frameBeat_.Due(now)) return;
  pictureChanging_ = presenter_->Present(shown_, arrow_);
  if (!pictureChanging_) return;
  frameBeat_.Drawn(now);
  ++framesRendered_;
  drewSinceRest_ = true;
}

HostPointer SdlMachine::Pointer() {
  const PicturePoint point = WindowToPicture(mouseX_, mouseY_, FitPicture(windowW_, windowH_));
  HostPointer pointer = buttons_;
  pointer.x = point.x;
  pointer.y = point.y;
  pointer.middle = pointer.middle || ctrlZ_.Held();
  heldBack_.PointerLooked(Driver().Calls(), Driver().LastFunction() == kReadPosition);
  return pointer;
}

int64_t SdlMachine::NowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
}

}  // namespace machine
