// A display without a terminal, for tests: counts flushes and keeps what the last flush showed.
#include "platform/display_headless.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

// Follows one display from before Resume to after Suspend, checking that the picture it keeps
// changes at a flush and not when video memory does. The count tells real flushes from ignored
// ones, and Resume makes the first itself.
TEST(HeadlessDisplay, ShowsTheVisiblePageAsOfTheLastFlush) {
  Video video;
  HeadlessDisplay display(video);
  video.At(1, 1).character = 'A';
  display.Flush();
  EXPECT_EQ(display.flushCount(), 0) << "nothing is shown before Resume";

  ASSERT_TRUE(display.Resume());
  EXPECT_EQ(display.flushCount(), 1);
  EXPECT_EQ(display.screen()[0].character, 'A');

  video.At(1, 1).character = 'B';
  // Written to page 1 while page 0 is visible, so the next flush must follow the page switch to
  // find it.
  video.At(80, 25, 1) = {'Z', 0x1F};
  EXPECT_EQ(display.screen()[0].character, 'A') << "changes wait for the flush";
  video.SetVisiblePage(1);
  video.SetCursorPosition(80, 25);
  video.SetCursorStyle(0);
  display.SetPointer({true, 3, 4});
  display.Flush();
  EXPECT_EQ(display.flushCount(), 2);
  EXPECT_EQ(display.screen()[Video::kColumns * 25 - 1], (Cell{'Z', 0x1F})) << "the visible page is page 1";
  EXPECT_EQ(display.cursorColumn(), 80);
  EXPECT_EQ(display.cursorRow(), 25);
  EXPECT_EQ(display.cursorStyle(), 0);
  EXPECT_EQ(display.shownPointer(), (PointerCell{true, 3, 4}));

  display.Suspend();
  display.Flush();
  EXPECT_EQ(display.flushCount(), 2);
}

}  // namespace
}  // namespace wrf
