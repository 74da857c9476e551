// The text tool: a message typed on the message page under a blinking block, then stamped onto
// the picture in big shadowed letters wherever the left button goes. The typing is a key loop
// of its own; the placing is the tool loop, its frame drawn after the wipe.
#include <array>
#include <optional>
#include <string_view>

#include "core/text.h"
#include "display/display.h"
#include "input/input.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "tools/tool_loop.h"
#include "tools/tools.h"

namespace tools {

namespace {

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
  display::SetTextColour(shell::kTextColour);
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
        if (slot[k][r] == kGlyphPixel)
          display::SetPixel(At(left + k, at.y + r), letter);
        else if (slot[k][r] == kShadowPixel)
          display::SetPixel(At(left + k, at.y + r), letter - 8);
      }
  }
}

// The message stamped wherever the left button goes. An undo comes before the wipe and the
// frame after it, so the frame stays in view while the pointer moves.
struct Placing {
  static constexpr std::array kSteps = {LoopStep::StrokeStart, LoopStep::Stamp, LoopStep::Released,
                                        LoopStep::Undo,        LoopStep::Erase, LoopStep::Cursor};
  const core::Text& message;
  int width;
  int letter;
  int box = 12;

  void Stamp(Point at) { DrawMessage(message, at, letter); }
  void Cursor(Point at) {
    DrawDashedFrame(at, At(at.x + width, at.y + 8), box);
    box = NextBoxColour();
  }
};

void PlaceMessage(const core::Text& message) {
  PrintAt(kEntryColumn, core::RepeatChar(kEntryCells + 2, " "));
  PrintAt(kEntryColumn, message);
  sound::PlayTone(500, 1.0f);
  sound::PlayTone(400, 1.0f);
  display::CopyPage(kPicturePage, kDisplayPage);

  const int colour = shell::State().currentColour;
  Placing placing{message, shell::kGlyphSize * core::TextLength(message),
                  colour < 8 ? colour + 8 : colour};
  // Wherever the pointer goes, the message and its box lie on the page.
  input::LimitPointer(0, 0, 191, static_cast<int16_t>(319 - placing.width));
  RunToolLoop(placing);
}

}  // namespace

void TextTool() {
  shell::BeginButtonAction(shell::Control::Text);
  if (const std::optional<core::Text> message = EnterMessage()) {
    PlaceMessage(*message);
    display::CopyPage(kToolbarPage, kDisplayPage);
    shell::RefreshStatusPanel();
    LimitPointerToScreen();
  } else {
    display::CopyPage(kToolbarPage, kDisplayPage);
    shell::RefreshStatusPanel();
  }
  input::ShowPointer();
}

}  // namespace tools
