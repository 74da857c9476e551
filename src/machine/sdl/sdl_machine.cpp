#include "machine/sdl/sdl_machine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "machine/sdl/audio_device.h"
#include "machine/window_mapping.h"

namespace machine {

namespace {

constexpr auto kSlot = std::chrono::nanoseconds(1000000000 / PassesPerSecond);
constexpr int kDefaultRefreshRate = 60;

// Set by an exit handler: the process is ending past main's own clean-up.
bool processEnding = false;

}  // namespace

SdlMachine::SdlMachine() {
  // Presents must never wait for the display: the loops poll between them.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
  }
  try {
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int scale = WindowScaleToFit(usable.w, usable.h);
    window_ = SDL_CreateWindow("Quortel Paint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kPageWidth * scale, kPageWidth * 3 / 4 * scale,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    FitFrameOnDesktop(usable.w, usable.h, scale);
    SDL_SetWindowMinimumSize(window_, kPageWidth, kPageWidth * 3 / 4);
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
}

void SdlMachine::SkipCleanupAtExit() {
  std::atexit([] { processEnding = true; });
}

SdlMachine::~SdlMachine() {
  // Closing the device waits for its callback: no step runs once the machine is going.
  audio_.reset();
  if (processEnding) return;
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
  SDL_SetWindowSize(window_, kPageWidth * framed, kPageWidth * 3 / 4 * framed);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlMachine::ReadRefreshRate() {
  int rate = 0;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) rate = mode.refresh_rate;
  if (rate <= 0 && SDL_GetWindowDisplayMode(window_, &mode) == 0) rate = mode.refresh_rate;
  if (rate <= 0) rate = kDefaultRefreshRate;
  framePeriod_ = 1000000 / rate;
}

void SdlMachine::KeepPace() {
  const Clock::time_point now = Clock::now();
  if (now < nextSlot_) {
    std::this_thread::sleep_until(nextSlot_);
    nextSlot_ += kSlot;
  } else if (now - nextSlot_ < kSlot) {
    nextSlot_ += kSlot;
  } else {
    // Late by more than a slot: start afresh rather than rush through a backlog.
    nextSlot_ = now + kSlot;
  }
}

void SdlMachine::SetStepTimerHandler(StepTimerHandler* handler) {
  // The sound device opens when the program first hands over its timer. No device is no
  // reason to stop: the timer then follows the wall clock.
  if (handler && !audio_ && !audioTried_) {
    audioTried_ = true;
    audio_ = AudioDevice::Open();
  }
  if (audio_) audio_->SetHandler(handler);
  std::lock_guard lock(audioMutex_);
  stepHandler_ = handler;
}

void SdlMachine::LockAudio() {
  if (audio_) {
    audio_->Lock();
  } else {
    audioMutex_.lock();
  }
}

void SdlMachine::UnlockAudio() {
  if (audio_) {
    audio_->Unlock();
  } else {
    audioMutex_.unlock();
  }
}

void SdlMachine::RunDueSteps() {
  if (audio_) return;  // the device's callback keeps the time
  const int64_t due = NowMicroseconds() * kTimerHz / (kTimerTicksPerStep * 1000000);
  std::lock_guard lock(audioMutex_);
  for (; stepsRun_ < due; ++stepsRun_) {
    if (stepHandler_) stepHandler_->OnStep();
  }
}

void SdlMachine::PassSlot() {
  KeepPace();
  RunDueSteps();
  PumpEvents();
  if (!replacedSincePass_) PresentIfDue();
  replacedSincePass_ = false;
}

void SdlMachine::WaitPoll() {
  // A wait must not spin a core: rest until the next step is due, a millisecond at most.
  auto rest = std::chrono::microseconds(1000);
  if (!audio_) {
    const int64_t next =
        ((stepsRun_ + 1) * kTimerTicksPerStep * 1000000 + kTimerHz - 1) / kTimerHz;
    rest = std::min(rest, std::chrono::microseconds(std::max<int64_t>(0, next - NowMicroseconds())));
  }
  std::this_thread::sleep_for(rest);
  RunDueSteps();
  PumpEvents();
  if (!replacedSincePass_) PresentIfDue();
  replacedSincePass_ = false;
}

void SdlMachine::BeforeShownPageReplaced() {
  PresentIfDue();
  replacedSincePass_ = true;
}

void SdlMachine::ShowPlanes(const PlaneView& planes) { shown_ = planes; }

void SdlMachine::SetArrow(bool visible, int x, int y) { arrow_ = {visible, x, y}; }

void SdlMachine::PresentIfDue() {
  if (shown_.plane[0] == nullptr) return;
  const int64_t now = NowMicroseconds();
  if (now - lastFrame_ < framePeriod_) return;
  // Keep to the display's beat while on time; after a pause, start the beat again from now.
  lastFrame_ = now - lastFrame_ < 2 * framePeriod_ ? lastFrame_ + framePeriod_ : now;
  if (presenter_->Present(shown_, arrow_)) ++framesRendered_;
}

HostPointer SdlMachine::Pointer() {
  const PicturePoint point = WindowToPicture(mouseX_, mouseY_, FitPicture(windowW_, windowH_));
  HostPointer pointer = buttons_;
  pointer.x = point.x;
  pointer.y = point.y;
  pointer.middle = pointer.middle || ctrlZ_.Held();
  return pointer;
}

int64_t SdlMachine::NowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
}

}  // namespace machine
