#pragma once
// The application shell: its four settings and the captured glyphs, and the routines that
// build the main screen and show the settings on it. Positions are in shell/layout.h.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "core/text.h"
#include "pictures/picture_of_file.h"
#include "pictures/pictures.h"
#include "shell/layout.h"
#include "shell/picture_settled.h"

namespace shell {

inline constexpr int kGlyphSlotCount = 40;
inline constexpr int kGlyphSize = 9;  // an 8x8 character and its shadow one pixel lower right

// Indexed [slot][x][y]: 15 a glyph pixel, 7 its shadow, 0 nothing.
using GlyphTable =
    std::array<std::array<std::array<int16_t, kGlyphSize>, kGlyphSize>, kGlyphSlotCount>;

// What SAVE does with a name that holds a picture this run neither loaded nor saved: saves
// over it, keeps it and saves under a fresh name, or asks.
enum class SaveOver { Yes, New, Ask };

struct ShellState {
  int16_t currentColour = 0;    // CurrentColour, 0-15
  int16_t penSize = 0;          // PenSize, 0-5
  int16_t brushShape = 0;       // BrushShape, 1-12; 0 only until the first status refresh
  core::Text pictureName;       // PictureName, up to seven characters
  GlyphTable glyphTable{};      // GlyphTable, filled once at start-up
  bool quitEndsProgram = true;  // false for a kiosk (--noquit): QUIT goes back to the main screen
  bool autoName = false;        // SAVE without a name picks a free one (--auto-name)
  SaveOver saveOver = SaveOver::Yes;
  std::set<core::Text> ownPictures;  // the names this run loaded or saved
};

ShellState& State();
void Reset();  // back to the start of a run (tests)

// --- Glyph table -------------------------------------------------------------------------
// Slot of a character code: space 0, "A"-"Z" 1-26, "0"-"9" 27-36, "." 37, "!" 38, "?" 39.
// Any other code is an invalid argument.
int GlyphSlot(int code);
// Prints each character on page 7 while page 0 stays shown and records what it reads back.
void CaptureGlyphs();

// --- Main screen -------------------------------------------------------------------------
// The top and left edges in c1, the bottom and right in c2; corners (x1, y0) and (x0, y1)
// keep what is under them.
void DrawBevel(const ButtonBox& box, int c1, int c2);
inline constexpr int kBevelLight = 15;
inline constexpr int kBevelShade = 8;

// Draws the main screen on page 7, copies it to page 0 and builds the message page on
// page 2, which it leaves active.
void DrawMainScreen();

// Shows the settings on page 0: colour well, pen-size and brush-shape marks, picture name.
void RefreshStatusPanel();

// Back to the main screen from any page state: page 0 active and shown, the pristine screen
// with fresh marks, and the one ShowPointer that balances the caller's hide.
void ReturnToMainScreen();

// --- Intro -------------------------------------------------------------------------------
// The splash picture while the jingle plays, the title until a key or a pointer button (the
// key taken), then the click. A missing or damaged intro file fails with its file error.
void ShowIntro();
// Reads the four plane files base0.ART ... base3.ART into page 0, made active and shown.
void LoadArtPicture(std::string_view base);
inline constexpr std::string_view kArtExtension = pictures::kIntroExtension;

// --- Clicks on the main screen ----------------------------------------------------------
// The control whose click region holds (x, y), the regions tried in their order; none when
// the point lies in no region.
std::optional<Control> ControlAt(int x, int y);

// The palette and the pickers set a setting from the pixel under the pointer on page 0;
// a pixel no sample has leaves it as it was.
void PickColour(int16_t x, int16_t y);
void PickPenSize(int16_t x, int16_t y);
void PickBrushShape(int16_t x, int16_t y);

// The click feedback on a button: rest, 400 Hz, pressed in; rest, 300 Hz, raised again.
// Draws on the active page.
void PressButton(const ButtonBox& box);
// How every tool and command begins: page 0 active and shown, the pointer hidden, its own
// button pressed.
void BeginButtonAction(Control button);

// --- Picture name and commands ------------------------------------------------------------
// Edits PictureName in the name field until Enter with at least one character.
void EnterPictureName();
using pictures::kLongestPictureName;

// The name SAVE writes under, in PictureName: asked for (or, with autoName, picked) when
// empty; then, for a name holding another's picture, what saveOver says. False, after the
// answer to a failure, when no free name is left.
bool ChooseSaveName();
// The first of the names made of a colour and an animal (REDCAT, BLUEDOG, ...) that holds no
// picture; empty when every one does.
core::Text FreeAutoName();
// A name beside `name` that holds no picture: it with a letter from B on (CAT: CATB, CATC),
// cut to six first; else a free auto name; empty when none is free.
core::Text FreshNameBeside(const core::Text& name);

void SaveCommand();
void LoadCommand();
// LOAD of that name after its button: the caller has made page 0 active and shown and hidden
// the pointer, as LOAD's button does. The name goes into the name field.
void LoadPicture(core::Text name);
// The rest of LOAD once the picture is on page 0: it becomes the picture, undo gives white,
// and the main screen comes back.
void PutLoadedPicture(Settled how);
void NewCommand();
void ClearCommand();
// Ends the program with core::ProgramEnd; returns to the main screen, the tune played, when
// QUIT may not end it.
void QuitCommand();
// Ten short tones of pseudo-random pitch from 50 to range + 49 Hz.
void RandomBeeps(int range);
// The answer to a failed SAVE or LOAD: two tones, then the main screen.
void FileErrorReturn();

}  // namespace shell
