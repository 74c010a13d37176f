// The small screen services without a quiet mode around them: the page's end, and giving the screen back.
#include "textui/screen_services.h"

#include <gtest/gtest.h>

#include "testing/toolkit_rig.h"

namespace wrf {
namespace {

using testing::ScreenRig;

// Drives the screen services on a rig and reads back cells, cursor style, full-screen flag and
// display state. One test writes across the end of page 0; the other restores with nothing saved,
// then again after a save.
TEST(ScreenServices, WriteAtStopsAtTheEndOfThePage) {
  ScreenRig rig;
  rig.screen.WriteAt(79, Video::kPageRows, "abcdef", 14, 1);
  EXPECT_EQ(rig.video.At(79, Video::kPageRows), (Cell{'a', 0x1E}));
  EXPECT_EQ(rig.video.At(80, Video::kPageRows), (Cell{'b', 0x1E}));
  EXPECT_EQ(rig.video.page(1)[0], Cell{}) << "the next page is not written";
}

TEST(ScreenServices, RestoreWithoutASavedScreenOnlyGivesTheTerminalBack) {
  ScreenRig rig;
  rig.display.Resume();
  rig.crt.SetFullScreen(true);
  rig.screen.HideCursor();
  rig.screen.WriteAt(1, 1, "kept", 15, 0);
  // Nothing is saved yet, so the page keeps its text while the cursor, the full-screen flag and
  // the display still change.
  rig.screen.RestoreScreen();
  EXPECT_EQ(rig.video.At(1, 1).character, 'k');
  EXPECT_EQ(rig.video.cursorStyle(), kShownCursor);
  EXPECT_FALSE(rig.crt.fullScreen());
  EXPECT_FALSE(rig.display.active());

  rig.display.Resume();
  rig.screen.SaveScreen();
  rig.screen.WriteAt(1, 1, "gone", 15, 0);
  rig.screen.RestoreScreen();
  EXPECT_EQ(rig.video.At(1, 1).character, 'k') << "a saved screen comes back";
}

}  // namespace
}  // namespace wrf
