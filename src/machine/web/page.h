#pragma once
// What the browser gives the program, through the web app's own JavaScript library (app/web;
// the file is named for the HTML page the app runs in). The only code that knows the browser is
// on the other side of these; tests put a browser side of their own there.
#include <cstdint>

extern "C" {

// The browser's clock in milliseconds (performance.now()).
double quortel_page_now();

// Yields to the browser for up to `milliseconds`; with `forInput` an event ends the wait
// early. While a finger is down the next animation frame ends it too: Chromium holds short
// timers back after a touch begins.
void quortel_page_wait(int milliseconds, int forInput);

// The next of the web app's events, taken from its queue: its kind (0: none left), four numbers
// and, for a named key, its name.
int quortel_page_next_event(int32_t* numbers, char* name, int nameBytes);
// The canvas's size in device pixels.
void quortel_page_canvas_size(int32_t* width, int32_t* height);
// Puts the rectangle (x, y, w, h) of an RGBA picture of the canvas's size (w x h) onto the
// canvas; nothing when the canvas has another size by now.
void quortel_page_put_pixels(const uint32_t* rgba, int width, int height, int x, int y, int w,
                             int h);

// Sound: the sample rate of a new audio context (0: none to be had), whether its clock runs,
// the time on it in samples, a buffer played from a sample on that clock, and rest and wake.
int quortel_page_audio_open();
int quortel_page_audio_running();
double quortel_page_audio_now();
void quortel_page_audio_play(const float* samples, int count, double startSample);
void quortel_page_audio_suspend();
void quortel_page_audio_resume();

// The query of the web app's address ("?keyboard&chord-wait=80", "" without one), as much of it
// as fits in `bytes` with its terminating zero; says its whole length.
int quortel_page_query(char* text, int bytes);
// A warning about the app's settings: on the browser's console and in the margin's notice.
void quortel_page_warn(const char* message);

// Keeps `count` files of the pictures folder (names, bytes and sizes side by side) in the
// browser's storage, all in one go, and tells the app's other tabs; waits until the storage
// has them or refused. 0, or the errno (ENOSPC when it is full).
int quortel_page_keep_files(int count, const char* const* names, const uint8_t* const* bytes,
                            const int32_t* sizes);

// The program is running; and it has ended, with its exit status and any message.
void quortel_page_started();
void quortel_page_ended(int status, const char* message);
}

namespace machine::page {

// The kinds of event quortel_page_next_event gives.
enum EventKind : int {
  kNoEvent = 0,
  kMove = 1,        // x, y in canvas pixels
  kButton = 2,      // host button (0 left, 1 middle, 2 right), down 1 or up 0
  kFingerDown = 3,  // finger, x, y
  kFingerMove = 4,  // finger, x, y
  kFingerUp = 5,    // finger
  kCharacter = 6,   // a Unicode code point typed
  kNamedKey = 7,    // the key's name as named_keys.h has it
  kUndo = 8,        // Ctrl+Z down 1 or up 0
  kResize = 9,      // the canvas's new width and height in device pixels
  // A key that may move or click for the keyboard pointer, by its DOM code (ArrowLeft,
  // Numpad5, Space): down 1 or up 0, a repeat 1, Ctrl or Alt held 1, and how many typed keys
  // its press gives right after it.
  kPointerKey = 10,
};

}  // namespace machine::page
