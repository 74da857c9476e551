// The text tool: a message typed on the message page under a blinking block, then stamped onto
// the picture in big shadowed letters wherever the left button goes. Its two loops keep their
// own order of steps, which decides what is on screen.
#include <optional>
#include <string_view>

#include "core/random.h"
#include "core/text.h"
#include "display/display.h"
#include "input/input.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "tools/tools.h"

namespace tools {


namespace {

constexpr int kEntryColour = 9;
constexpr int kEntryRow = 14;
constexpr int kEntryColumn = 3;
constexpr int kLongestMessage = 35;
constexpr int kEntryCells = 36;  // the message's cells up to column 38
constexpr int kBlockCode = 219;
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
// Shown from pass 200 to pass 400 of each cycle of 401, as in the name field.
constexpr int kBlinkOn = 200;
constexpr int kBlinkCycleEnd = 400;
constexpr int kGlyphPixel = 15;
constexpr int kShadowPixel = 7;

constexpr Point At(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

void PrintAt(int column, std::string_view text) {
  display::SetTextCursor(kEntryRow, column);
  display::PrintText(text);
}

bool Accepted(const core::Text& u) {
  using core::CompareText;
  return (CompareText("A", u) <= 0 && CompareText(u, "Z") <= 0) ||
         (CompareText("0", u) <= 0 && CompareText(u, "9") <= 0) || u == "!" || u == "." ||
         u == "?" || u == " ";
}

// The entry phase; the message, or nothing when Esc cancelled it.
std::optional<core::Text> EnterMessage() {
  display::CopyPage(kMessagePage, kDisplayPage);
  shell::RefreshStatusPanel();
  display::SetTextColour(kEntryColour);
  int blinkCounter = 0;
  core::Text message;
  core::Text key;
  // A key read at the end of one pass is acted on at the start of the next.
  for (;;) {
    const core::Text u = core::UpperCase(key);
    if (Accepted(u)) {
      if (core::TextLength(message) < kLongestMessage) {
        message += u;
        PrintAt(kEntryColumn, message);
      }
    } else if (u == core::CharFromCode(kBackspace)) {
      if (!message.empty()) {
        message.pop_back();
        PrintAt(kEntryColumn,
                message + core::RepeatChar(kEntryCells - core::TextLength(message), " "));
      }
    } else if (u == core::CharFromCode(kEsc)) {
      sound::PlayTone(250, 1.0f);
      sound::PlayTone(200, 1.0f);
      return std::nullopt;
    }

    key = input::PollKey();

    const int blockColumn = core::TextLength(message) + kEntryColumn;
    if (blinkCounter == kBlinkOn) {
      PrintAt(blockColumn, core::CharFromCode(kBlockCode));
    } else if (blinkCounter == 0) {
      PrintAt(blockColumn, core::RepeatChar(kEntryCells - core::TextLength(message), " "));
    }
    blinkCounter = blinkCounter >= kBlinkCycleEnd ? 0 : blinkCounter + 1;

    if (key == core::CharFromCode(kEnter) && !message.empty()) return message;
  }
}

// The message's top-left corner at `at`, letter by letter, each pixel set on its own.
void DrawMessage(const core::Text& message, Point at, int letter) {
  const shell::GlyphTable& table = shell::State().glyphTable;
  for (int i = 0; i < core::TextLength(message); ++i) {
    const auto& slot = table[shell::GlyphSlot(static_cast<unsigned char>(message[i]))];
    const int left = at.x + shell::kGlyphSize * i;
    for (int r = 0; r < shell::kGlyphSize; ++r)
      for (int k = 0; k < shell::kGlyphSize; ++k) {
        if (slot[k][r] == kGlyphPixel) display::SetPixel(At(left + k, at.y + r), letter);
        else if (slot[k][r] == kShadowPixel) display::SetPixel(At(left + k, at.y + r), letter - 8);
      }
  }
}

int NextBoxColour() { return static_cast<int>(core::RandomFraction() * 5) + 9; }

void PlaceMessage(const core::Text& message) {
  PrintAt(kEntryColumn, core::RepeatChar(kEntryCells + 2, " "));
  PrintAt(kEntryColumn, message);
  sound::PlayTone(500, 1.0f);
  sound::PlayTone(400, 1.0f);
  display::CopyPage(kPicturePage, kDisplayPage);

  Point last;
  bool strokeActive = false;
  int box = 12;
  const int w = shell::kGlyphSize * core::TextLength(message);
  const int colour = shell::State().currentColour;
  const int letter = colour < 8 ? colour + 8 : colour;
  // Wherever the pointer goes, the message and its box lie on the page.
  input::LimitPointer(0, 0, 191, static_cast<int16_t>(319 - w));

  for (;;) {
    const input::PointerReading reading = input::ReadPointer();
    const Point at{reading.x, reading.y};
    const bool left = reading.left != 0;
    bool right = reading.right != 0;
    if (left && !right) {
      if (!strokeActive) {
        strokeActive = true;
        display::CopyPage(kPicturePage, kUndoPage);
      }
      display::CopyPage(kPicturePage, kDisplayPage);
      DrawMessage(message, at, letter);
      display::CopyPage(kDisplayPage, kPicturePage);
    }
    if (!left && !right && strokeActive) strokeActive = false;
    if (left && right) {
      UndoStroke();
      right = false;  // the right button of an undo does not end the tool
    }
    if (at != last) display::CopyPage(kPicturePage, kDisplayPage);
    // After the restore, so the box stays in view while the pointer moves.
    const Point corner = At(at.x + w, at.y + 8);
    display::DrawLine(at, corner, box - 1, std::nullopt, display::LineKind::Box);
    display::DrawLine(at, corner, box, 0xFF00, display::LineKind::Box);
    box = NextBoxColour();
    last = at;
    if (right) break;
  }
}

}  // namespace

void TextTool() {
  shell::BeginButtonAction(shell::Control::Text);
  if (const std::optional<core::Text> message = EnterMessage()) {
    PlaceMessage(*message);
    display::CopyPage(kToolbarPage, kDisplayPage);
    shell::RefreshStatusPanel();
    input::LimitPointer(0, 0, 199, 319);
  } else {
    display::CopyPage(kToolbarPage, kDisplayPage);
    shell::RefreshStatusPanel();
  }
  input::ShowPointer();
}

}  // namespace tools
