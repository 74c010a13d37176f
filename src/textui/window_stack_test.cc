// Opening and closing framed windows: frames, titles, centring, explode steps, shadows, limits and exact restoring.
#include "textui/window_stack.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/recording_display.h"
#include "testing/screen_dump.h"

namespace wrf {
namespace {

using testing::ScreenRect;
using testing::ScreenText;

// Runs a real WindowStack and Crt over an in-memory video page, with a fake heap and a display
// that records each flushed frame. The tests open and close windows and then compare cells, region
// words, cursor and attributes with values worked out by hand or with a page copied beforehand.
// Most start from a full-screen console, so messages land on the page; the low-heap test switches
// that off to collect them from the captured terminal.
class WindowStackTest : public ::testing::Test {
 protected:
  WindowStackTest() {
    crt.SetFullScreen(true);
    // The bell is only counted, which lets a test see that an error message rang exactly once.
    crt.SetBell([this] { ++rings; });
  }

  // A screen of distinct characters, so that anything moved or left shows.
  void FillScreen() {
    // One step along a row or a column changes the letter, which repeats after 26. Tests can work
    // out a cell: (9, 5) gives 14, the letter O.
    for (int row = 1; row <= Video::kScreenRows; ++row)
      for (int column = 1; column <= Video::kColumns; ++column)
        video.At(column, row) = Cell{static_cast<std::uint8_t>('A' + (column + row) % 26), 0x07};
  }

  void Push(int x1, int y1, int x2, int y2, std::string_view title = "", int style = 2, bool explode = false,
            bool shadow = false) {
    // White 15 on blue 1, so cells of these windows carry attribute 0x1F.
    stack.PushWindow(x1, y1, x2, y2, 15, 1, style, explode, shadow, title);
  }

  Video video;
  CapturedConsole terminal;
  Crt crt{video, terminal};
  // Far above the heap a window needs, so only a test that lowers it meets that refusal.
  FakeMemory memory{1 << 20};
  testing::RecordingDisplay display{video};
  // Declared after the devices it refers to, because its constructor already reads the region from
  // the Crt.
  WindowStack stack{video, crt, memory, display};
  int rings = 0;
};

TEST_F(WindowStackTest, DrawsEachFrameStyle) {
  struct Case {
    int style;
    FrameStyle look;
  };
  // The expected characters are spelled out again as bytes instead of being read from the code
  // under test. The last three rows check that numbers outside 1 to 13 are clamped.
  const Case cases[] = {
      {1, {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA, 0xB5, 0xC6}},
      {2, {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xC4, 0xB3, 0xB3, 0xB4, 0xC3}},
      {3, {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3, 0xB5, 0xC6}},
      {4, {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xC4, 0xBA, 0xBA, 0xB4, 0xC3}},
      {5, {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
      {6, {0xDB, 0xDB, 0xDB, 0xDB, 0xDF, 0xDC, 0xDB, 0xDB, 0xDB, 0xDB}},
      {7, {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0}},
      {8, {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1}},
      {9, {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2}},
      {10, {0x2C, 0x2E, 0x60, 0x27, 0x2D, 0x2D, 0x7C, 0x7C, 0x7C, 0x7C}},
      {11, {0x2B, 0x2B, 0x2B, 0x2B, 0x2D, 0x2D, 0x7C, 0x7C, 0x7C, 0x7C}},
      {12, {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
      {13, {0x20, 0xDE, 0x20, 0xDE, 0x20, 0x20, 0x20, 0xDE, 0x20, 0x20}},
      {0, {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA, 0xB5, 0xC6}},   // below 1 draws style 1
      {14, {0x20, 0xDE, 0x20, 0xDE, 0x20, 0x20, 0x20, 0xDE, 0x20, 0x20}},  // above 13 draws style 13
      {255, {0x20, 0xDE, 0x20, 0xDE, 0x20, 0x20, 0x20, 0xDE, 0x20, 0x20}},
  };
  FillScreen();
  for (const Case& c : cases) {
    // Frame (10, 5)-(20, 9); the title "T" sits in columns 14-18 of row 5.
    stack.PushWindow(10, 5, 20, 9, 14, 3, c.style, false, false, "T");
    const FrameStyle& f = c.look;
    struct Spot {
      const char* name;
      int column, row;
      unsigned char expected;
    };
    // One cell for each part of the frame, plus the top line's cells on either side of the title,
    // which show that the brackets cover no more than columns 14-18.
    const Spot spots[] = {
        {"upper left", 10, 5, f.upperLeft},
        {"upper right", 20, 5, f.upperRight},
        {"lower left", 10, 9, f.lowerLeft},
        {"lower right", 20, 9, f.lowerRight},
        {"top", 11, 5, f.top},
        {"top before title", 13, 5, f.top},
        {"top after title", 19, 5, f.top},
        {"bottom", 15, 9, f.bottom},
        {"left", 10, 7, f.left},
        {"right", 20, 8, f.right},
        {"title left", 14, 5, f.titleLeft},
        {"title", 16, 5, 'T'},
        {"title right", 18, 5, f.titleRight},
        {"interior", 15, 7, ' '},
    };
    for (const Spot& s : spots) {
      EXPECT_EQ(video.At(s.column, s.row).character, s.expected) << "style " << c.style << ", " << s.name;
      // Background 3 in the high half and foreground 14 in the low half make 0x3E, for frame,
      // title and interior alike.
      EXPECT_EQ(video.At(s.column, s.row).attribute, 0x3E) << "style " << c.style << ", " << s.name;
    }
    EXPECT_EQ(video.At(9, 5).character, 'O') << "style " << c.style << ": nothing left of the frame";
    stack.PopWindow();
  }
}

TEST_F(WindowStackTest, CornersInReverseOrderMakeTheSameWindow) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The columns swapped, the rows swapped, then both.
  const Case cases[] = {{30, 5, 12, 15}, {12, 15, 30, 5}, {30, 15, 12, 5}};
  FillScreen();
  Push(12, 5, 30, 15, "Same");
  // The window opened with ordered corners is the reference. It is closed again so that each case
  // starts from the same screen.
  const Video::Page expected = video.page();
  const std::uint16_t expectedMin = crt.regionMin(), expectedMax = crt.regionMax();
  stack.PopWindow();
  for (const Case& c : cases) {
    Push(c.x1, c.y1, c.x2, c.y2, "Same");
    EXPECT_TRUE(video.page() == expected) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_EQ(crt.regionMin(), expectedMin) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_EQ(crt.regionMax(), expectedMax) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    stack.PopWindow();
  }
}

TEST_F(WindowStackTest, TitleCodesCentreTheWindow) {
  struct Case {
    const char* name;
    std::string title;
    int x1, y1, x2, y2;
    int left, top, right, bottom;  // the frame where it ends up
  };
  // A 30-column window has 50 columns to spare and starts at 26; a 5-row one has 20 of 25 rows to
  // spare and starts at 11. With 31 columns the spare 49 splits into 24 on the left and 25 on the
  // right. A span that already fills its direction stays, while the other direction may still
  // move.
  const Case cases[] = {
      {"no code", "Plain", 5, 3, 34, 7, 5, 3, 34, 7},          {"horizontal", "\x01Plain", 5, 3, 34, 7, 26, 3, 55, 7},
      {"vertical", "\x02Plain", 5, 3, 34, 7, 5, 11, 34, 15},   {"both", "\x03Plain", 5, 3, 34, 7, 26, 11, 55, 15},
      {"odd width", "\x01", 1, 3, 31, 7, 25, 3, 55, 7},        {"full width stays", "\x03", 1, 4, 80, 9, 1, 10, 80, 15},
      {"full height stays", "\x02", 3, 1, 9, 25, 3, 1, 9, 25}, {"reversed corners", "\x01", 34, 7, 5, 3, 26, 3, 55, 7},
  };
  for (const Case& c : cases) {
    stack.PushWindow(c.x1, c.y1, c.x2, c.y2, 15, 1, 2, false, false, c.title);
    // The region is the interior, one cell inside the frame on each side, so it tells where the
    // frame ended up.
    EXPECT_EQ(crt.regionMin(), Crt::RegionWord(c.left + 1, c.top + 1)) << c.name;
    EXPECT_EQ(crt.regionMax(), Crt::RegionWord(c.right - 1, c.bottom - 1)) << c.name;
    EXPECT_EQ(video.At(c.left, c.top).character, 0xDA) << c.name;
    stack.PopWindow();
  }
}

TEST_F(WindowStackTest, TitleIsCentredOnTheTopLine) {
  struct Case {
    const char* name;
    int x1, x2;
    std::string title;
    int column;  // where the shown text starts on row 2
    std::string shown;
  };
  // The top line of a 20-column frame in style 2 with no title in it: two corners and 18 line
  // characters.
  const std::string plainTop = "\xDA" + std::string(18, '\xC4') + "\xBF";
  // The expected text starts one cell before the left bracket where there is room, to catch a
  // title shifted by a column. For the long title in columns 5-14 the bracket falls on 5 + 1 + 4 -
  // 7 = 3, outside the frame, and the letters E and T around it are the untouched background at
  // columns 2 and 17.
  const Case cases[] = {
      {"even length", 1, 20, "Ab", 7, "\xC4\xB4 Ab \xC3\xC4"},
      {"odd length", 1, 20, "Abc", 7, "\xC4\xB4 Abc \xC3\xC4"},
      {"odd width", 1, 21, "Ab", 8, "\xC4\xB4 Ab \xC3\xC4"},
      {"empty title draws no brackets", 1, 20, "", 1, plainTop},
      {"only the centring code draws no title", 31, 50, "\x01", 31, plainTop},
      {"a long title runs past the frame", 5, 14, "Long title", 2, "E\xB4 Long title \xC3T"},
      {"a title too long for the left side starts at column 1", 1, 6, "Very long title", 1,
       "\xB4 Very long title \xC3W"},
  };
  for (const Case& c : cases) {
    FillScreen();
    stack.PushWindow(c.x1, 2, c.x2, 6, 15, 1, 2, false, false, c.title);
    int last = c.column + static_cast<int>(c.shown.size()) - 1;
    EXPECT_EQ(ScreenText(video, ScreenRect{c.column, 2, last, 2})[0], c.shown) << c.name;
    stack.PopWindow();
  }
}

TEST_F(WindowStackTest, OpeningMakesTheInteriorTheRegionWithTheCursorAtItsStart) {
  crt.SetTextAttr(0x07);
  stack.PushWindow(10, 5, 30, 12, 14, 2, 1, false, false, "Inside");
  EXPECT_EQ(stack.count(), 1);
  EXPECT_EQ(crt.regionMin(), Crt::RegionWord(11, 6));
  EXPECT_EQ(crt.regionMax(), Crt::RegionWord(29, 11));
  // Background 2 and foreground 14: the window's colours stay set for the text written into it.
  EXPECT_EQ(crt.textAttr(), 0x2E);
  // The video cursor counts from the screen's corner, so the region's cell (1, 1) is (11, 6) here.
  EXPECT_EQ(video.cursorColumn(), 11);
  EXPECT_EQ(video.cursorRow(), 6);
  EXPECT_EQ(video.cursorStyle(), 1);
  EXPECT_EQ(stack.currentCursorStyle(), 1);
  crt.Write("text");
  EXPECT_EQ(ScreenText(video, ScreenRect{11, 6, 14, 6})[0], "text");
}

TEST_F(WindowStackTest, ClosingRestoresScreenRegionAttributeCursorAndStyle) {
  FillScreen();
  crt.Window(5, 4, 60, 20);
  crt.SetTextAttr(0x1E);
  // Relative to the region just set; after the last close the same pair must come back from WhereX
  // and WhereY.
  crt.GotoXY(7, 3);
  // Set through the stack, because the stack saves the style it was told of.
  stack.SetCursorStyle(3);
  const Video::Page before = video.page();

  Push(20, 6, 50, 14, "Outer");
  crt.Write("written in the outer window");
  // Closing puts back the whole page and not just the window's rectangle. This cell survives the
  // inner close, being part of that window's copy, and disappears with the outer one.
  video.At(1, 1) = Cell{'!', 0x4F};  // outside every window
  const Video::Page outer = video.page();
  // Moved after the page copy, as the cursor is no part of it; the inner window must save and
  // return this position.
  crt.GotoXY(3, 2);
  const std::uint16_t outerMin = crt.regionMin();

  Push(25, 8, 70, 22, "Inner", 1, false, true);
  // Clears only the inner interior, parts of which lie over the outer window, so the copy has
  // something to repair.
  crt.ClrScr();
  stack.PopWindow();
  EXPECT_TRUE(video.page() == outer);
  EXPECT_EQ(crt.regionMin(), outerMin);
  EXPECT_EQ(crt.WhereX(), 3);
  EXPECT_EQ(crt.WhereY(), 2);
  EXPECT_EQ(crt.textAttr(), 0x1F);
  EXPECT_EQ(video.cursorStyle(), 1);

  stack.PopWindow();
  EXPECT_EQ(stack.count(), 0);
  EXPECT_TRUE(video.page() == before) << "text written while a window was open is gone";
  EXPECT_EQ(crt.regionMin(), Crt::RegionWord(5, 4));
  EXPECT_EQ(crt.regionMax(), Crt::RegionWord(60, 20));
  EXPECT_EQ(crt.textAttr(), 0x1E);
  EXPECT_EQ(crt.WhereX(), 7);
  EXPECT_EQ(crt.WhereY(), 3);
  EXPECT_EQ(video.cursorStyle(), 3);
  EXPECT_EQ(stack.currentCursorStyle(), 3);
}

TEST_F(WindowStackTest, ClosingTheLastWindowLeavesTheCursorHiddenByDefault) {
  Push(10, 5, 30, 12);
  stack.PopWindow();
  // The window itself showed style 1, but the style saved on opening was the initial 0.
  EXPECT_EQ(video.cursorStyle(), 0);
  EXPECT_EQ(stack.currentCursorStyle(), 0);
}

TEST_F(WindowStackTest, WholeScreenKeeperWindow) {
  FillScreen();
  crt.Window(10, 10, 20, 20);
  const Video::Page before = video.page();
  // A single cell has no interior, so the region stays the whole screen that drawing the frame had
  // set. Such a window serves to keep a screen and give it back.
  stack.PushWindow(1, 1, 1, 1, 0, 0, 0, false, false, " ");
  EXPECT_EQ(stack.count(), 1);
  EXPECT_EQ(crt.regionMin(), 0x0000);
  // The high byte is row 24 and the low byte column 79, both 0-based: the cell (80, 25).
  EXPECT_EQ(crt.regionMax(), 0x184F);
  stack.PopWindow();
  EXPECT_TRUE(video.page() == before);
  EXPECT_EQ(crt.regionMin(), Crt::RegionWord(10, 10));
}

TEST_F(WindowStackTest, FrameOnTheWholeScreenDoesNotScroll) {
  stack.PushWindow(1, 1, 80, 25, 15, 1, 1, false, false, "");
  // A scroll caused by the last cell would push this top line off the page and move the lower
  // corners up a row.
  EXPECT_EQ(video.At(1, 1).character, 0xC9);
  EXPECT_EQ(video.At(80, 1).character, 0xBB);
  EXPECT_EQ(video.At(1, 25).character, 0xC8);
  EXPECT_EQ(video.At(80, 25).character, 0xBC);
  EXPECT_EQ(video.At(80, 24).character, 0xBA);
}

TEST_F(WindowStackTest, ExplodeGrowsInStepsByWidth) {
  struct Case {
    const char* name;
    int x1, x2;
    std::vector<int> lefts;  // left frame column of each drawn step
  };
  // The step comes from the right column minus the left: 29 gives 2, 79 gives 4 and 14 gives 1.
  // Columns 1-80 start as 38-43, and after the frame at column 2 the next step is held at 1.
  // Columns 38-41 are narrower than the starting frame, so just the rows grow, from 8 up to 6.
  const Case cases[] = {
      {"width 30 steps by 2", 26, 55, {38, 36, 34, 32, 30, 28}},
      {"full width steps by 4", 1, 80, {38, 34, 30, 26, 22, 18, 14, 10, 6, 2}},
      {"narrow window steps by 1", 30, 44, {35, 34, 33, 32, 31}},
      {"a window narrower than the start grows only in height", 38, 41, {38, 38, 38}},
  };
  for (const Case& c : cases) {
    // Drops the frames of the case before, so that the count below belongs to this window.
    display.Forget();
    stack.PushWindow(c.x1, 5, c.x2, 15, 15, 1, 1, true, false, "");
    const auto& frames = display.frames();
    // The full-size frame is not among them: the growing loop ends before drawing it.
    ASSERT_EQ(frames.size(), c.lefts.size()) << c.name;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const Video::Page& page = frames[i].page;
      // The middle row is 10, so the first frame starts at row 8 and each later one a row higher,
      // until row 5 stops it.
      int row = std::max(10 - 2 - static_cast<int>(i), 5);
      int left = c.lefts[i];
      EXPECT_EQ(page[(row - 1) * 80 + (left - 1)].character, 0xC9) << c.name << ", step " << i;
      if (left > 1) {
        // The page was not filled with letters here, so a blank left of the corner shows the frame
        // reaches no further than expected.
        EXPECT_EQ(page[(row - 1) * 80 + (left - 2)].character, ' ') << c.name << ", step " << i;
      }
    }
    stack.PopWindow();
  }
}

TEST_F(WindowStackTest, ExplodingEndsOnTheSameScreenAsOpeningDirectly) {
  FillScreen();
  Push(12, 4, 61, 18, "Grown", 3, false, true);
  const Video::Page direct = video.page();
  stack.PopWindow();
  // Every smaller frame and its shadow must end up under the final window or its shadow, or the
  // two pages would differ.
  Push(12, 4, 61, 18, "Grown", 3, true, true);
  EXPECT_TRUE(video.page() == direct);
  EXPECT_GT(display.frames().size(), 1u);
}

TEST_F(WindowStackTest, EachExplodeStepCastsItsOwnShadow) {
  Push(26, 5, 55, 15, "", 1, true, true);
  ASSERT_FALSE(display.frames().empty());
  // The first step's frame is (38, 8)-(43, 12).
  const Video::Page& first = display.frames()[0].page;
  auto attribute = [&first](int column, int row) { return first[(row - 1) * 80 + column - 1].attribute; };
  // The shadow of that first frame covers columns 40-45 of row 13 and columns 44-45 of rows 9-13.
  // The three cells checked lie inside it, and the two after them just outside, at its left end
  // and above its top.
  EXPECT_EQ(attribute(40, 13), kShadowAttribute);
  EXPECT_EQ(attribute(45, 13), kShadowAttribute);
  EXPECT_EQ(attribute(44, 9), kShadowAttribute);
  EXPECT_EQ(attribute(39, 13), 0x07);
  EXPECT_EQ(attribute(44, 8), 0x07);
}

TEST_F(WindowStackTest, ShadowDarkensAttributesOnly) {
  FillScreen();
  const Video::Page before = video.page();
  Push(10, 5, 20, 9, "", 2, false, true);
  // Takes in the shadow and a margin of a few cells on each side, so that a shadow one cell too
  // large would show.
  for (int row = 1; row <= 12; ++row) {
    for (int column = 1; column <= 25; ++column) {
      bool inFrame = column >= 10 && column <= 20 && row >= 5 && row <= 9;
      if (inFrame) continue;
      bool shaded =
          (row == 10 && column >= 12 && column <= 22) || ((column == 21 || column == 22) && row >= 6 && row <= 10);
      const Cell& cell = video.At(column, row);
      EXPECT_EQ(cell.attribute, shaded ? kShadowAttribute : 0x07) << column << "," << row;
      // The letters under the shadow stay readable; only their colour changes.
      EXPECT_EQ(cell.character, before[(row - 1) * 80 + column - 1].character) << column << "," << row;
    }
  }
}

TEST_F(WindowStackTest, ShadowAtTheRightEdgeDoesNotWrapOntoTheNextRow) {
  Push(60, 5, 79, 9, "", 2, false, true);
  // Column 80 is the shadow's first column. Its second would be column 81, which in a flat page is
  // column 1 of the next row; the two checks below look there for the side and for the bottom
  // strip.
  EXPECT_EQ(video.At(80, 7).attribute, kShadowAttribute);
  EXPECT_EQ(video.At(1, 8).attribute, 0x07);
  EXPECT_EQ(video.At(1, 11).attribute, 0x07);
}

TEST_F(WindowStackTest, TwelfthWindowIsRefusedWithAMessage) {
  FillScreen();
  // Each window lies one cell further right and down, so the last one's right edge is column 40
  // and columns 41-80 stay free for the refused one.
  for (int i = 0; i < WindowStack::kMaxWindows; ++i) Push(1 + i, 1 + i, 30 + i, 10 + i);
  // The eleventh window's interior is (12, 12)-(39, 19).
  crt.GotoXY(2, 3);
  const std::uint16_t regionMin = crt.regionMin(), regionMax = crt.regionMax();
  const std::uint8_t attribute = crt.textAttr();
  const Video::Page before = video.page();
  Push(41, 5, 70, 20, "Twelfth");
  EXPECT_EQ(stack.count(), 11);
  EXPECT_EQ(rings, 1);
  EXPECT_EQ(crt.regionMin(), regionMin);
  EXPECT_EQ(crt.regionMax(), regionMax);
  EXPECT_EQ(crt.textAttr(), attribute);
  // The message starts at the cursor, cell (2, 3) of a 28-column interior. The bell takes no cell,
  // so 27 characters fit on that row and the other nine wrap to the next.
  EXPECT_EQ(ScreenText(video, ScreenRect{12, 14, 39, 15}),
            (std::vector<std::string>{" Window Error: Too Many Wind", "ows Open!" + std::string(19, ' ')}));
  EXPECT_EQ(crt.WhereX(), 1) << "a line break follows the message";
  EXPECT_EQ(crt.WhereY(), 5);
  EXPECT_EQ(ScreenText(video, ScreenRect{41, 1, 80, 25}), ScreenText(before, ScreenRect{41, 1, 80, 25}))
      << "nothing of the refused window is drawn";
  // The refused window left no entry, so this close removes the eleventh.
  stack.PopWindow();
  EXPECT_EQ(stack.count(), 10) << "the matching close takes the window below";
}

TEST_F(WindowStackTest, LowHeapRefusesTheWindow) {
  struct Case {
    std::uint64_t free;
    bool opens;
  };
  // The limit itself is refused: a window opens with 8009 free but not with 8008.
  const Case cases[] = {{8008, false}, {8009, true}, {0, false}, {100000, true}};
  for (const Case& c : cases) {
    memory.Set(c.free);
    // Off the full screen the messages go to the captured terminal, which gathers them over all
    // cases.
    crt.SetFullScreen(false);
    Push(10, 5, 30, 12);
    EXPECT_EQ(stack.count(), c.opens ? 1 : 0) << c.free;
    // A refused window has nothing to close, and closing anyway would add the other message to the
    // terminal.
    if (c.opens) stack.PopWindow();
  }
  EXPECT_EQ(terminal.text(), "\aWindow Error: Too Many Windows Open!\n\aWindow Error: Too Many Windows Open!\n");
}

TEST_F(WindowStackTest, ClosingWithNoWindowOpenOnlyWritesTheMessage) {
  FillScreen();
  crt.Window(5, 5, 40, 10);
  crt.SetTextAttr(0x1F);
  stack.SetCursorStyle(2);
  stack.PopWindow();
  EXPECT_EQ(rings, 1);
  // The message is 35 characters long and the region 36 wide, so it fits on one row and the line
  // break puts the cursor on row 2.
  EXPECT_EQ(ScreenText(video, ScreenRect{5, 5, 39, 5})[0], "Window Error: No Windows To Remove!");
  EXPECT_EQ(crt.regionMin(), Crt::RegionWord(5, 5));
  EXPECT_EQ(crt.textAttr(), 0x1F);
  EXPECT_EQ(video.cursorStyle(), 2);
  EXPECT_EQ(crt.WhereX(), 1);
  EXPECT_EQ(crt.WhereY(), 2);
}

TEST_F(WindowStackTest, ScreenRowsComeFromTheRegionAtStart) {
  crt.Window(1, 1, 80, 21);
  // The fixture's own stack already took its height from the full region, so a new one is made
  // after the region has shrunk.
  WindowStack stack(video, crt, memory, display);
  EXPECT_EQ(stack.screenRows(), 21);
  stack.PushWindow(1, 1, 20, 5, 15, 1, 2, false, false, "\x02");
  EXPECT_EQ(crt.regionMin(), Crt::RegionWord(2, 10)) << "centred over 21 rows: frame rows 9-13";
}

}  // namespace
}  // namespace wrf
