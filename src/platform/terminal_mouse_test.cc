// The mouse driver over the terminal's mouse reports: buttons, position in driver units, the pointer.
#include "platform/terminal_mouse.h"

#include <gtest/gtest.h>

#include "platform/display_headless.h"

namespace wrf {
namespace {

using Action = MouseReport::Action;

// The order of the members matters: the display is built on the video memory and the mouse keeps a
// reference to the display, so each must exist before the next. Every test gets a new set.
class TerminalMouseTest : public ::testing::Test {
 protected:
  Video video;
  HeadlessDisplay display{video};
  TerminalMouse mouse{display};
};

// The default cell lies on the screen, because Report ignores a press outside it.
MouseReport Press(MouseButton button, int column = 5, int row = 5) { return {Action::kPress, button, column, row}; }
MouseReport Release(MouseButton button, int column = 5, int row = 5) { return {Action::kRelease, button, column, row}; }
MouseReport Drag(MouseButton button, int column = 5, int row = 5) { return {Action::kMotion, button, column, row}; }

// Buttons() gives the held and the latched bits together and then clears the latched ones. A click
// within one read leaves nothing held but bit 1 latched, so the polls give 1 and then 0.
TEST_F(TerminalMouseTest, PressesReachAPollEvenWhenReleasedBeforeIt) {
  struct Case {
    const char* name;
    std::vector<MouseReport> reports;  // all arrive before the first poll
    std::vector<int> polls;            // what Buttons() gives, poll after poll
  };
  // With left and right pressed and right let go, 3 is latched and 1 is held: the polls give 3,
  // then 1. A lost press latches nothing, but the drag marks the button as held, so it shows until
  // a release.
  const Case cases[] = {
      {"click within one read", {Press(MouseButton::kLeft), Release(MouseButton::kLeft)}, {1, 0}},
      {"held button", {Press(MouseButton::kLeft)}, {1, 1}},
      {"right click", {Press(MouseButton::kRight), Release(MouseButton::kRight)}, {2, 0}},
      {"middle button", {Press(MouseButton::kMiddle)}, {4, 4}},
      {"both buttons", {Press(MouseButton::kLeft), Press(MouseButton::kRight)}, {3, 3}},
      {"one of two let go",
       {Press(MouseButton::kLeft), Press(MouseButton::kRight), Release(MouseButton::kRight)},
       {3, 1}},
      {"double click before a poll",
       {Press(MouseButton::kLeft), Release(MouseButton::kLeft), Press(MouseButton::kLeft), Release(MouseButton::kLeft)},
       {1, 0}},
      {"drag whose press was lost", {Drag(MouseButton::kLeft)}, {1, 1}},
      {"release without a button lets all go",
       {Press(MouseButton::kLeft), Press(MouseButton::kRight), Release(MouseButton::kNone)},
       {3, 0}},
      {"press beside the screen", {Press(MouseButton::kLeft, 81, 5), Release(MouseButton::kLeft, 81, 5)}, {0}},
      {"press above the screen", {Press(MouseButton::kLeft, 5, 0)}, {0}},
      {"motion without a button", {Drag(MouseButton::kNone)}, {0}},
  };
  for (const Case& c : cases) {
    // Clears what the case before left, such as a button still held.
    mouse.Detect();
    for (const MouseReport& report : c.reports) mouse.Report(report);
    for (std::size_t i = 0; i < c.polls.size(); ++i) EXPECT_EQ(mouse.Buttons(), c.polls[i]) << c.name << ", poll " << i;
  }
}

TEST_F(TerminalMouseTest, PositionInDriverUnits) {
  struct Case {
    int column, row;
    int x, y;
  };
  // A cell maps to its first unit, eight units to a cell: column 10 is 9 * 8 = 72. Beyond the
  // screen the value is clamped to the last unit instead: column 90 would be 712 and becomes 639.
  const Case cases[] = {
      {1, 1, 0, 0},       {80, 25, 632, 192},
      {10, 5, 72, 32},    {0, 0, 0, 0},  // beyond the top left corner of a centred screen
      {90, 30, 639, 199},                // beyond the bottom right corner
  };
  mouse.Detect();
  for (const Case& c : cases) {
    // Motion moves the pointer even when reported beyond the screen, where a press would be
    // dropped before it moved anything.
    mouse.Report(Drag(MouseButton::kNone, c.column, c.row));
    EXPECT_EQ(mouse.X(), c.x) << c.column << "," << c.row;
    EXPECT_EQ(mouse.Y(), c.y) << c.column << "," << c.row;
  }
  mouse.Report(Release(MouseButton::kLeft, 3, 2));
  EXPECT_EQ(mouse.X(), 16) << "a release moves the pointer too";
  mouse.SetPosition(700, -5);
  EXPECT_EQ(mouse.X(), 639);
  EXPECT_EQ(mouse.Y(), 0);
}

TEST_F(TerminalMouseTest, PointerShowsWhenShowHasMatchedEveryHide) {
  EXPECT_TRUE(mouse.Detect());
  EXPECT_TRUE(display.mouseReports());
  display.Resume();
  display.Flush();
  EXPECT_EQ(display.shownPointer(), (PointerCell{false, 41, 13})) << "reset hides it in the middle";

  // The counter goes from -1 after the reset to 0, the only value at which the pointer shows.
  mouse.Show();
  mouse.SetPosition(0, 0);
  display.Flush();
  EXPECT_EQ(display.shownPointer(), (PointerCell{true, 1, 1}));

  // From 0 down to -2, and the one Show brings it back only to -1.
  mouse.Hide();
  mouse.Hide();
  mouse.Show();
  display.Flush();
  EXPECT_FALSE(display.shownPointer().shown) << "one Show for two Hides";
  // Back to 0, where the second Show has no effect; the Hide below therefore reaches -1 and hides
  // at once.
  mouse.Show();
  mouse.Show();  // a Show too many does not make a later Hide ineffective
  mouse.Report(Press(MouseButton::kLeft, 7, 3));
  display.Flush();
  EXPECT_EQ(display.shownPointer(), (PointerCell{true, 7, 3}));
  mouse.Hide();
  display.Flush();
  EXPECT_FALSE(display.shownPointer().shown);
}

}  // namespace
}  // namespace wrf
