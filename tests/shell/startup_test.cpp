#include "shell/startup.h"

#include "display_fixture.h"

using namespace display;

namespace {

// Dirt on every page, so the test sees what start-up itself clears and whitens.
void Scribble() {
  for (auto& page : State().pages)
    for (auto& plane : page.plane) plane.fill(0xA5);
}

}  // namespace

TEST_F(DisplayTest, StartUpLeavesThePagesInTheirRoles) {
  Scribble();
  shell::StartUp();
  EXPECT_EQ(State().activePage, 0);
  EXPECT_EQ(State().visualPage, 0);
  struct Expected {
    PageIndex page;
    ColourIndex everywhere;
  } expected[] = {{0, 15}, {1, 0}, {2, 0}, {3, 0}, {4, 15}, {5, 15}, {6, 15}, {7, 0}};
  for (const auto& e : expected) {
    ChooseScreenPages(e.page, 0);
    EXPECT_TRUE(PixelsNot(e.everywhere).empty()) << "page " << e.page;
  }
}
