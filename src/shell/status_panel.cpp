// The settings shown on the display page over the copy of the main screen: the colour well,
// the pen-size and brush-shape marks and the picture's name. All four are redrawn each time.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/text.h"
#include "display/display.h"
#include "input/input.h"
#include "pictures/pictures.h"
#include "shell/layout.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace shell {

namespace {

constexpr int kUnsetBrushShape = 0;
constexpr int kSingleDotBrushShape = 12;

void FillBox(const ButtonBox& box, int colour) {
  display::DrawLine({box.x0, box.y0}, {box.x1, box.y1}, colour, std::nullopt,
                    display::LineKind::FilledBox);
}

// The pen is placed on the tip by setting it in the default colour; the macro covers it.
void DrawMark(display::Point tip) {
  display::SetPixel(tip);
  display::RunShapeMacro(kMarkMacro);
}

void PrintAt(TextCell cell, std::string_view text) {
  display::SetTextCursor(cell.row, cell.column);
  display::PrintText(text);
}

}  // namespace

void RefreshStatusPanel() {
  ShellState& s = State();
  display::ChooseScreenPages(kDisplayPage, kDisplayPage);
  input::HidePointer();
  display::SetTextColour(kTextColour);

  FillBox(kColourWell, s.currentColour);

  FillBox(kPenSizeMarkStrip, kDeskColour);
  if (s.penSize >= 0 && s.penSize < static_cast<int>(kPenSizeMarks.size()))
    DrawMark(kPenSizeMarks[s.penSize]);

  // Only at start-up: no picker ever chooses shape 0.
  if (s.brushShape == kUnsetBrushShape) s.brushShape = kSingleDotBrushShape;
  for (const ButtonBox& strip : kBrushShapeMarkStrips) FillBox(strip, kDeskColour);
  if (s.brushShape >= 1 && s.brushShape <= static_cast<int>(kBrushShapeMarks.size()))
    DrawMark(kBrushShapeMarks[s.brushShape - 1]);

  PrintAt(kNameLabelCell, kNameLabel);
  PrintAt(kNameRowCell, kNameRowBlank);
  if (!s.pictureName.empty())
    PrintAt(kNameTextCell, s.pictureName + core::Text(pictures::kPictureExtension));

  input::ShowPointer();
}

}  // namespace shell
