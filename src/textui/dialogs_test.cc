// Tests of the screen services: direct writes, the error box, keeping the screen, the idle clock and blanker.
#include "textui/dialogs.h"

#include <gtest/gtest.h>

#include "platform/exit.h"

#include <filesystem>
#include <string>
#include <vector>

#include "testing/screen_dump.h"
#include "testing/temp_dir.h"
#include "testing/toolkit_rig.h"

namespace wrf {
namespace {

using testing::ExitCodeOf;
using testing::ScreenRect;
using testing::ScreenText;
using testing::ToolkitRig;

// The same rate as in dialogs.cc, which keeps its own out of reach; the two must agree, or the
// second limits below are tested at the wrong ticks.
constexpr std::uint32_t kTicksPerSecond = 18;

void FillPage(Video& video, char c, std::uint8_t attribute) {
  for (Cell& cell : video.page(0)) cell = Cell{static_cast<std::uint8_t>(c), attribute};
}

// Where two pages first differ on the 80 x 25 screen; empty when they do not.
std::string ScreenDifference(const Video::Page& a, const Video::Page& b) {
  // Cells are compared row by row and the position is given 1-based: index 83 is column 4, row 2.
  for (int i = 0; i < Video::kColumns * Video::kScreenRows; ++i)
    if (!(a[i] == b[i]))
      return "column " + std::to_string(i % Video::kColumns + 1) + " row " + std::to_string(i / Video::kColumns + 1);
  return {};
}

TEST(Dialogs, WriteAtStoresCellsAndWrapsWithoutMovingTheCursor) {
  struct Case {
    int column, row;
    const char* text;
    int foreground, background;
    // Where the first and the last character land.
    int firstColumn, firstRow, lastColumn, lastRow;
    std::uint8_t attribute;
  };
  const Case cases[] = {
      {1, 1, "09:07", 4, 7, 1, 1, 5, 1, 0x74},
      {3, 14, " Press F3 ", 15, 1, 3, 14, 12, 14, 0x1F},
      {78, 5, "WRAP", 14, 4, 78, 5, 1, 6, 0x4E},
      {80, 25, "X", 15, 0, 80, 25, 80, 25, 0x0F},
  };
  for (const Case& c : cases) {
    ToolkitRig rig;
    rig.crt.GotoXY(40, 20);
    rig.dialogs.WriteAt(c.column, c.row, c.text, c.foreground, c.background);
    std::string text = c.text;
    EXPECT_EQ(rig.video.At(c.firstColumn, c.firstRow), (Cell{static_cast<std::uint8_t>(text.front()), c.attribute}))
        << c.text;
    EXPECT_EQ(rig.video.At(c.lastColumn, c.lastRow), (Cell{static_cast<std::uint8_t>(text.back()), c.attribute}))
        << c.text;
    EXPECT_EQ(rig.video.cursorColumn(), 40) << c.text;
    EXPECT_EQ(rig.video.cursorRow(), 20) << c.text;
    // The pointer is out of the way while the cells change, and back afterwards.
    EXPECT_EQ(rig.mouseDevice.hides(), 1) << c.text;
    EXPECT_TRUE(rig.mouseDevice.visible()) << c.text;
  }
}

// The error box's rectangle, found from its frame on the screen it showed
// (a narrow box's title covers its upper corners).
struct Found {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// Looks for the two lower corners, then climbs the left side to find the top. The message must not
// hold the corner glyphs 0xC0 and 0xD9, since the last one found wins.
Found FrameOf(const Video::Page& page) {
  auto at = [&](int column, int row) { return page[(row - 1) * Video::kColumns + column - 1].character; };
  Found found;
  for (int row = 1; row <= Video::kScreenRows; ++row)
    for (int column = 1; column <= Video::kColumns; ++column) {
      if (at(column, row) == 0xC0) found.left = column, found.bottom = row;
      if (at(column, row) == 0xD9) found.right = column;
    }
  // With the bottom at 12, row 11 is a side glyph and row 10 is not, so the loop stops at 11 and
  // the step after it gives 10.
  for (found.top = found.bottom; found.top > 1 && at(found.left, found.top - 1) == 0xB3;) --found.top;
  --found.top;
  return found;
}

TEST(Dialogs, ErrorBoxIsAsWideAsItsMessage) {
  struct Case {
    std::size_t length;
    int left, right, bottom;
  };
  const Case cases[] = {
      {20, 27, 53, 12}, {21, 27, 53, 12}, {1, 37, 43, 12},
      {0, 37, 43, 12},  {71, 2, 78, 12},  // the widest that keeps its shadow on the screen
      {72, 2, 78, 12},                    // longer ones keep that width
      {73, 2, 78, 13},                    // and go on over more rows
      {255, 2, 78, 15},
  };
  for (const Case& c : cases) {
    ToolkitRig rig;
    std::string message;
    for (std::size_t i = 0; i < c.length; ++i) message += static_cast<char>('A' + i % 26);
    rig.keyboard.Type("x");
    rig.dialogs.ErrorBox(message);

    const Video::Page& shown = rig.display.frames().back().page;
    Found frame = FrameOf(shown);
    EXPECT_EQ(frame.left, c.left) << c.length;
    EXPECT_EQ(frame.top, 10) << c.length;
    EXPECT_EQ(frame.right, c.right) << c.length;
    EXPECT_EQ(frame.bottom, c.bottom) << c.length;
    // Two blanks, then the message in yellow on red; white on red around it.
    std::string inside;
    for (const std::string& row : ScreenText(shown, {c.left + 1, 11, c.right - 1, c.bottom - 1})) inside += row;
    EXPECT_EQ(inside.substr(0, c.length + 2), "  " + message) << c.length;
    EXPECT_EQ(inside.find_first_not_of(' ', c.length + 2), std::string::npos) << c.length;
    EXPECT_EQ(shown[10 * Video::kColumns + c.left + 1].attribute, 0x4E) << c.length;
    EXPECT_EQ(shown[10 * Video::kColumns + c.left].attribute, 0x4E) << c.length;
    EXPECT_EQ(shown[9 * Video::kColumns + c.left - 1].attribute, 0x4F) << c.length;
  }
}

TEST(Dialogs, ErrorBoxShowsTitlePlaysTheSoundAndThrowsAwayTheKeys) {
  ToolkitRig rig;
  FillPage(rig.video, '.', 0x07);
  const Video::Page before = rig.video.page(0);
  std::vector<SoundEvent> played;
  rig.dialogs.SetSoundHook([&](SoundEvent event) { played.push_back(event); });
  rig.keyboard.Type("ab");
  rig.dialogs.ErrorBox("No taglines were found!");

  const Video::Page& shown = rig.display.frames().back().page;
  EXPECT_EQ(ScreenText(shown, {26, 10, 54, 10})[0],
            "\xDA" + std::string(10, '\xC4') + "\xB4 ERROR \xC3" + std::string(8, '\xC4') + "\xBF");
  EXPECT_EQ(played, std::vector<SoundEvent>{SoundEvent::kError});
  EXPECT_EQ(rig.keyboard.pending(), 0u);
  EXPECT_EQ(ScreenDifference(rig.video.page(0), before), "");
  EXPECT_EQ(rig.video.cursorStyle(), 0);
  EXPECT_EQ(rig.windows.count(), 0);
}

TEST(Dialogs, ErrorBoxEndsOnAClickOnceTheButtonIsUp) {
  ToolkitRig rig;
  rig.mouseDevice.Press(5, 5, 3);
  rig.dialogs.ErrorBox("Error loading WRENFLD.TAG");
  EXPECT_EQ(rig.mouseDevice.pending(), 0u);
  EXPECT_EQ(rig.windows.count(), 0);
}

TEST(Dialogs, RestoreScreenGivesBackScreenCursorAttributeAndTheTerminal) {
  ToolkitRig rig;
  FillPage(rig.video, 'u', 0x1E);
  rig.crt.GotoXY(10, 5);
  rig.crt.SetTextAttr(0x2A);
  rig.dialogs.SaveScreen();
  const Video::Page saved = rig.video.page(0);

  FillPage(rig.video, 'w', 0x71);
  rig.crt.GotoXY(1, 1);
  rig.crt.SetTextAttr(0x07);
  rig.dialogs.HideCursor();
  rig.dialogs.RestoreScreen();

  EXPECT_EQ(ScreenDifference(rig.video.page(0), saved), "");
  EXPECT_EQ(rig.crt.WhereX(), 10);
  EXPECT_EQ(rig.crt.WhereY(), 5);
  EXPECT_EQ(rig.crt.textAttr(), 0x2A);
  EXPECT_EQ(rig.video.cursorStyle(), 1);
  // What follows the run goes to the user's terminal.
  EXPECT_FALSE(rig.display.active());
  rig.crt.WriteLine("Done.");
  EXPECT_EQ(rig.terminal.text(), "Done.\n");
  // A second restore, as FatalExit after the run's end makes, does no harm.
  rig.dialogs.RestoreScreen();
  EXPECT_EQ(ScreenDifference(rig.video.page(0), saved), "");
}

TEST(Dialogs, FatalExitRestoresTheScreenAndEndsWithItsLine) {
  struct Case {
    bool maintenance;
    const char* expected;
  };
  for (const Case& c : {Case{false, "Aborted.\n"}, Case{true, "Maintenance ended.\n"}}) {
    ToolkitRig rig;
    rig.options.maintenanceMode = c.maintenance;
    FillPage(rig.video, 'u', 0x07);
    rig.dialogs.SaveScreen();
    const Video::Page saved = rig.video.page(0);
    FillPage(rig.video, 'w', 0x71);
    rig.mouseDevice.Show();
    EXPECT_EQ(ExitCodeOf([&] { rig.dialogs.FatalExit(); }), kExitAborted);
    EXPECT_EQ(rig.terminal.text(), c.expected);
    EXPECT_EQ(ScreenDifference(rig.video.page(0), saved), "");
    EXPECT_FALSE(rig.mouseDevice.visible());
    EXPECT_FALSE(rig.display.active());
  }
}

TEST(Dialogs, CornerClockEveryTenSeconds) {
  ToolkitRig rig;
  rig.settings.screenBlankerSeconds = 600;
  DateTime now;
  now.hour = 9;
  now.minute = 7;
  rig.clock.Set(now);
  auto corner = [&] { return ScreenText(rig.video, {1, 1, 5, 1})[0]; };
  const std::string blank(5, ' ');

  rig.clock.AdvanceTicks(9 * kTicksPerSecond);
  rig.dialogs.IdleTick();
  EXPECT_EQ(corner(), blank) << "drawn before ten seconds";
  rig.clock.AdvanceTicks(kTicksPerSecond);
  rig.dialogs.IdleTick();
  EXPECT_EQ(corner(), "09:07");
  EXPECT_EQ(rig.video.At(1, 1).attribute, 0x74);
  EXPECT_EQ(rig.video.At(5, 1).attribute, 0x74);

  now.minute = 8;
  now.hour = 23;
  rig.clock.Set(now);
  rig.clock.AdvanceTicks(9 * kTicksPerSecond);
  rig.dialogs.IdleTick();
  EXPECT_EQ(corner(), "09:07") << "redrawn before ten more seconds";
  rig.clock.AdvanceTicks(kTicksPerSecond);
  rig.dialogs.IdleTick();
  EXPECT_EQ(corner(), "23:08");
}

TEST(Dialogs, NoClockAndNoBlankerWhenTheBlankerIsOff) {
  ToolkitRig rig;
  rig.settings.screenBlankerSeconds = 0;
  rig.keyboard.Type("k");
  rig.clock.AdvanceTicks(3600 * kTicksPerSecond);
  rig.dialogs.IdleTick();
  EXPECT_EQ(ScreenText(rig.video, {1, 1, 5, 1})[0], std::string(5, ' '));
  EXPECT_EQ(rig.keyboard.pending(), 1u);
  EXPECT_TRUE(rig.display.frames().empty());
}

// Frames the display showed with the star field (its page is black in the corner).
int StarFrames(const ToolkitRig& rig) {
  int frames = 0;
  for (const auto& frame : rig.display.frames()) frames += frame.page[0] == Cell{0, 0} ? 1 : 0;
  return frames;
}

TEST(Dialogs, BlankerStartsAfterTheIdleSecondsAndLeavesTheScreenAsItWas) {
  ToolkitRig rig;
  rig.settings.screenBlankerSeconds = 60;
  FillPage(rig.video, 's', 0x1F);
  rig.keyboard.Wait(5).Type("k");

  rig.clock.AdvanceTicks(59 * kTicksPerSecond);
  rig.dialogs.IdleTick();
  EXPECT_EQ(StarFrames(rig), 0) << "blanked before a minute";
  EXPECT_EQ(rig.keyboard.pending(), 1u);
  const Video::Page before = rig.video.page(0);

  rig.clock.AdvanceTicks(kTicksPerSecond);
  rig.dialogs.IdleTick();
  EXPECT_GT(StarFrames(rig), 1);
  EXPECT_EQ(rig.keyboard.pending(), 0u) << "the key that ends the blanker is thrown away";
  EXPECT_EQ(rig.video.visiblePage(), 0);
  EXPECT_EQ(ScreenDifference(rig.video.page(0), before), "");

  // The blanker counts as activity: the next tick does not start it again.
  const int stars = StarFrames(rig);
  rig.dialogs.IdleTick();
  EXPECT_EQ(StarFrames(rig), stars);
}

TEST(Dialogs, ResetIdlePutsOffTheBlanker) {
  ToolkitRig rig;
  rig.settings.screenBlankerSeconds = 60;
  rig.clock.AdvanceTicks(50 * kTicksPerSecond);
  rig.dialogs.ResetIdle();
  rig.clock.AdvanceTicks(50 * kTicksPerSecond);
  rig.dialogs.IdleTick();
  EXPECT_EQ(rig.video.visiblePage(), 0);
  EXPECT_NE(rig.video.At(1, 1).character, 0) << "the blanker ran";
  EXPECT_EQ(ScreenText(rig.video, {1, 1, 5, 1})[0], "00:00");
}

TEST(Dialogs, FileExistsFindsDirectoriesAndHiddenFiles) {
  testing::TempDir dir;
  testing::WriteFile(dir / "reply.msg", "x");
  testing::WriteFile(dir / ".hidden", "x");
  std::filesystem::create_directory(dir / "tags");
  ToolkitRig rig;
  struct Case {
    const char* name;
    bool exists;
  };
  for (const Case& c : {Case{"reply.msg", true}, Case{"REPLY.MSG", true}, Case{".hidden", true}, Case{"tags", true},
                        Case{"missing.msg", false}, Case{"", false}})
    EXPECT_EQ(rig.dialogs.FileExists(c.name), c.exists) << c.name;
}

}  // namespace
}  // namespace wrf
