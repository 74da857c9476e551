// The name SAVE writes under when no name is typed, and when the name holds a picture that
// this run did not make: in a class's shared folder it is most likely another child's.
#include <array>
#include <numeric>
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

// Words a child can read back and type again, each pair at most seven letters.
constexpr auto kColours = std::to_array<std::string_view>(
    {"RED", "BLUE", "PINK", "GOLD", "GREY", "TAN", "LIME", "ROSE", "JADE", "RUBY", "MINT", "NAVY",
     "SKY", "SAND", "PLUM", "SNOW", "INK"});
constexpr auto kAnimals = std::to_array<std::string_view>(
    {"CAT", "DOG", "FOX", "OWL", "BEE", "PIG", "HEN", "COW", "BAT", "YAK", "EMU", "ANT", "APE",
     "RAM", "EEL", "ELK", "GNU", "BUG", "CUB"});
// Counting n up takes colour n mod 17 and animal n mod 19: every pair comes once, and names
// one after the other differ in both words.
static_assert(std::gcd(kColours.size(), kAnimals.size()) == 1);

constexpr bool EveryPairFits() {
  for (std::string_view colour : kColours)
    for (std::string_view animal : kAnimals)
      if (colour.size() + animal.size() > static_cast<size_t>(kLongestPictureName)) return false;
  return true;
}
static_assert(EveryPairFits());

constexpr std::string_view kQuestion = " SAVE OVER? YES NO";
static_assert(kQuestion.size() == kNameLabel.size());

bool Free(const core::Text& name) {
  return !pictures::PictureExists(name, pictures::kPictureExtension);
}

bool AnotherOnes(const core::Text& name) {
  return !State().ownPictures.contains(name) && !Free(name);
}

void AwaitRelease() {
  input::PointerReading reading = input::LastReading();
  while (reading.left != 0 || reading.right != 0) reading = input::ReadPointer();
}

// The question in the label row; true to save over, false to keep both. YES stands on the
// left and NO on the right, as the buttons that answer them do; Y and N answer too.
bool SaveOverAnswered() {
  display::SetTextColour(kTextColour);
  display::SetTextCursor(kNameLabelCell.row, kNameLabelCell.column);
  display::PrintText(kQuestion);
  // The click on SAVE is let go first; both buttons at once answer nothing.
  bool up = false;
  for (;;) {
    const core::Text key = core::UpperCase(input::PollKey());
    if (key == "Y" || key == "N") return key == "Y";
    const input::PointerReading reading = input::ReadPointer();
    const bool left = reading.left != 0, right = reading.right != 0;
    if (!left && !right) {
      up = true;
    } else if (up && left != right) {
      // Not taken for a click on the main screen when SAVE is over.
      AwaitRelease();
      return left;
    } else {
      up = false;
    }
  }
}

}  // namespace

core::Text FreeAutoName() {
  constexpr size_t kPairs = kColours.size() * kAnimals.size();
  for (size_t n = 0; n < kPairs; ++n) {
    const core::Text name =
        core::Text(kColours[n % kColours.size()]) + core::Text(kAnimals[n % kAnimals.size()]);
    if (Free(name)) return name;
  }
  return {};
}

core::Text FreshNameBeside(const core::Text& name) {
  const core::Text base = core::LeftPart(name, kLongestPictureName - 1);
  for (char letter = 'B'; letter <= 'Z'; ++letter) {
    const core::Text fresh = base + letter;
    if (Free(fresh)) return fresh;
  }
  return FreeAutoName();
}

bool ChooseSaveName() {
  ShellState& s = State();
  if (s.pictureName.empty()) {
    if (!s.autoName) {
      EnterPictureName();
    } else if (core::Text name = FreeAutoName(); !name.empty()) {
      s.pictureName = std::move(name);
    } else {
      FileErrorReturn();
      return false;
    }
  }
  if (s.saveOver == SaveOver::Yes || !AnotherOnes(s.pictureName)) return true;
  if (s.saveOver == SaveOver::Ask && SaveOverAnswered()) return true;
  core::Text fresh = FreshNameBeside(s.pictureName);
  if (fresh.empty()) {
    FileErrorReturn();
    return false;
  }
  s.pictureName = std::move(fresh);
  return true;
}

}  // namespace shell
