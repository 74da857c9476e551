// Pages, the mode, page choice, clearing and copying, plane access.
#include <cstring>

#include "core/failure.h"
#include "core/numbers.h"
#include "display/display.h"
#include "machine/machine.h"

namespace display {

namespace {

bool ValidPage(PageIndex page) { return page >= 0 && page < kPageCount; }

// Hands the host pointers into the visual page's planes and its row set, not a copy of the pixels,
// so it has to run again whenever visualPage changes.
void ShowVisualPage() {
  machine::PlaneView view = PlaneViewOf(State().pages[State().visualPage]);
  view.written = &WrittenRows()[State().visualPage];
  machine::Host().ShowPlanes(view);
}

// Leaves lastDrawColour alone: a page switch keeps it, and EnterMode sets it separately.
void ResetColours() {
  DisplayState& s = State();
  s.foregroundColour = 15;
  s.backgroundColour = 0;
  s.textColour = 15;
}

// Does not check the page numbers; callers pass valid ones.
void EnterMode(PageIndex active, PageIndex visual) {
  DisplayState& s = State();
  for (Page& page : s.pages) page = Page{};
  // The pages were replaced whole, without MarkRows, so every row of every page is marked here.
  for (machine::RowSet& rows : WrittenRows()) rows.AddAll();
  ResetColours();
  s.lastDrawColour = 15;
  s.graphicsCursor = {160, 100};
  s.textRow = 1;
  s.textColumn = 1;
  s.activePage = active;
  s.visualPage = visual;
  s.modeEntered = true;
  ShowVisualPage();
}

}  // namespace

machine::PlaneView PlaneViewOf(const Page& page) {
  machine::PlaneView view;
  for (int k = 0; k < kPlaneCount; ++k) view.plane[k] = page.plane[k].data();
  return view;
}

DisplayState& State() {
  static DisplayState state;
  return state;
}

std::array<machine::RowSet, kPageCount>& WrittenRows() {
  static std::array<machine::RowSet, kPageCount> rows;
  return rows;
}

void Reset() {
  State() = DisplayState{};
  WrittenRows() = {};
}

Point RealPoint(double x, double y) { return {core::RoundToInt16(x), core::RoundToInt16(y)}; }

// kNoColour picks the current foreground and anything below it fails. The rest wraps at 256 and is
// then capped at 15: 258 gives 2, while 300 wraps to 44 and gives 15.
ColourIndex ResolveColour(int colour) {
  if (colour == kNoColour) return State().foregroundColour;
  if (colour < kNoColour) core::Fail(core::kIllegalFunctionCall);
  const int c = colour % 256;
  return c > 15 ? 15 : c;
}

void ChooseScreenPages() {
  if (!State().modeEntered) EnterMode(0, 0);
}

void ChooseScreenPages(PageIndex active, PageIndex visual) {
  DisplayState& s = State();
  if (!s.modeEntered) {
    if (!ValidPage(active) || !ValidPage(visual)) core::Fail(core::kIllegalFunctionCall);
    EnterMode(active, visual);
    return;
  }
  // Choosing the pages already in use returns before ResetColours, so the current colours survive.
  if (active == s.activePage && visual == s.visualPage) return;
  if (!ValidPage(active) || !ValidPage(visual)) core::Fail(core::kIllegalFunctionCall);
  s.activePage = active;
  s.visualPage = visual;
  ResetColours();
  ShowVisualPage();
}

void ClearPage() {
  DisplayState& s = State();
  // The host is told while the old pixels are still in place, and only if the page is the shown
  // one.
  if (s.activePage == s.visualPage) machine::Host().BeforeShownPageReplaced();
  // The background colour is always 0 in this program, so clearing zeroes every plane.
  MarkAllRows(ActivePageData());
  for (auto& plane : ActivePageData().plane) std::memset(plane.data(), 0, kPlaneBytes);
  s.graphicsCursor = {160, 100};
  s.textRow = 1;
  s.textColumn = 1;
}

void CopyPage(PageIndex source, PageIndex destination) {
  if (!ValidPage(source) || !ValidPage(destination)) core::Fail(core::kIllegalFunctionCall);
  // Tested after validation, so an invalid page fails even when both arguments are equal.
  if (source == destination) return;
  DisplayState& s = State();
  if (destination == s.visualPage) machine::Host().BeforeShownPageReplaced();
  // What the copy changed is found by the host, which compares the rows it shows anyway.
  WrittenRows()[destination].AddAll();
  s.pages[destination] = s.pages[source];
}

Plane ReadPagePlane(PageIndex page, int k) {
  if (!ValidPage(page) || k < 0 || k >= kPlaneCount) core::Fail(core::kIllegalFunctionCall);
  Plane out;
  std::memcpy(out.data(), State().pages[page].plane[k].data(), kPlaneBytes);
  return out;
}

void WritePagePlane(PageIndex page, int k, std::span<const uint8_t, kPlaneBytes> data) {
  if (!ValidPage(page) || k < 0 || k >= kPlaneCount) core::Fail(core::kIllegalFunctionCall);
  WrittenRows()[page].AddAll();
  std::memcpy(State().pages[page].plane[k].data(), data.data(), kPlaneBytes);
}

// Needs x0 <= x1 with both on the page, as nothing is clipped, and leaves marking the row to the
// caller. For x0 = 5, x1 = 18 the head mask 0x07 covers pixels 5 to 7, byte 1 is filled whole, and
// the tail mask 0xE0 covers 16 to 18.
void FillRun(Page& page, int y, int x0, int x1, ColourIndex colour) {
  const int first = x0 >> 3;
  const int last = x1 >> 3;
  const uint8_t headMask = static_cast<uint8_t>(0xFFu >> (x0 & 7));
  const uint8_t tailMask = static_cast<uint8_t>(0xFFu << (7 - (x1 & 7)));
  const int row = y * kRowBytes;
  for (int k = 0; k < kPlaneCount; ++k) {
    uint8_t* bytes = page.plane[k].data() + row;
    const uint8_t value = (colour >> k) & 1 ? 0xFF : 0x00;
    if (first == last) {
      // Both ends share a byte, so the masks are intersected: pixels 2 to 4 give 0x3F & 0xF8 =
      // 0x38. Going on to the memset would give it a length of -1.
      const uint8_t mask = headMask & tailMask;
      bytes[first] = static_cast<uint8_t>((bytes[first] & ~mask) | (value & mask));
      continue;
    }
    bytes[first] = static_cast<uint8_t>((bytes[first] & ~headMask) | (value & headMask));
    // The length is zero when the two edge bytes are neighbours.
    std::memset(bytes + first + 1, value, last - first - 1);
    bytes[last] = static_cast<uint8_t>((bytes[last] & ~tailMask) | (value & tailMask));
  }
}

}  // namespace display
