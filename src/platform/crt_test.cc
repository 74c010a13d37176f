// The console unit: region, wrapping, scrolling, controls, clearing, colours, and output while the screen is not taken.
#include "platform/crt.h"

#include <gtest/gtest.h>

#include "testing/screen_dump.h"

namespace wrf {
namespace {

using testing::ScreenRect;
using testing::ScreenText;

// Runs a Crt over real video memory and a capturing terminal, then compares cells, cursor and
// region words with values worked out by hand. The fixture takes the full screen at once, since a
// new Crt sends its text to the terminal; the tests of that other path give the screen back first.
// Tests that must show what stays untouched fill the page with dots beforehand, and ScreenText
// reads a rectangle of it back as strings.
class CrtTest : public ::testing::Test {
 protected:
  CrtTest() { crt.SetFullScreen(true); }

  // The screen filled with dots, so that what the console touches shows.
  void FillWithDots() {
    for (Cell& cell : video.page()) cell = Cell{'.', 0x07};
  }

  // Crt keeps references to the video and the terminal, so both are declared before it and outlive
  // it.
  Video video;
  CapturedConsole terminal;
  Crt crt{video, terminal};
};

TEST_F(CrtTest, StartsOnTheWholeScreen) {
  EXPECT_EQ(crt.regionMin(), 0x0000);
  // High byte 0x18 is row 24 and low byte 0x4F is column 79, both counted from 0: the corner at
  // column 80, row 25.
  EXPECT_EQ(crt.regionMax(), 0x184F);
}

TEST_F(CrtTest, WindowSetsRegionWordsAndHomesTheCursor) {
  // Moves the cursor off its starting place first, so that the homing by Window shows.
  crt.GotoXY(30, 20);
  crt.Window(11, 6, 20, 8);
  EXPECT_EQ(crt.regionMin(), 0x050A);
  EXPECT_EQ(crt.regionMax(), 0x0713);
  EXPECT_EQ(crt.WhereX(), 1);
  EXPECT_EQ(crt.WhereY(), 1);
  EXPECT_EQ(video.cursorColumn(), 11);
  EXPECT_EQ(video.cursorRow(), 6);
}

TEST_F(CrtTest, WindowRefusesRectanglesOffTheScreen) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Each rectangle breaks one bound: left column 0, right before left, column 81, row 0, bottom
  // above top, row 26.
  const Case cases[] = {{0, 1, 10, 10}, {5, 1, 4, 10}, {1, 1, 81, 10}, {1, 0, 10, 10}, {1, 5, 10, 4}, {1, 1, 10, 26}};
  crt.Window(3, 3, 30, 10);
  // Off the home place, so a refused Window that still homed the cursor would be caught by WhereX.
  crt.GotoXY(4, 2);
  for (const Case& c : cases) {
    crt.Window(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(crt.regionMin(), 0x0202) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_EQ(crt.regionMax(), 0x091D) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_EQ(crt.WhereX(), 4);
  }
}

TEST_F(CrtTest, GotoXYIsRelativeAndIgnoresPlacesOutsideTheRegion) {
  crt.Window(11, 6, 20, 8);
  struct Case {
    int column, row;
    int screenColumn, screenRow;
  };
  // The order matters: the three places that are refused expect the cursor where the second case
  // left it, at screen column 20, row 8.
  const Case cases[] = {
      {3, 2, 13, 7},   // inside
      {10, 3, 20, 8},  // the last cell
      {11, 1, 20, 8},  // one column too far: stays
      {1, 4, 20, 8},   // one row too far: stays
      {0, 1, 20, 8},   // column 0: stays
      {1, 1, 11, 6},
  };
  for (const Case& c : cases) {
    crt.GotoXY(c.column, c.row);
    EXPECT_EQ(video.cursorColumn(), c.screenColumn) << c.column << "," << c.row;
    EXPECT_EQ(video.cursorRow(), c.screenRow) << c.column << "," << c.row;
    EXPECT_EQ(crt.WhereX(), c.screenColumn - 10) << c.column << "," << c.row;
    EXPECT_EQ(crt.WhereY(), c.screenRow - 5) << c.column << "," << c.row;
  }
}

TEST_F(CrtTest, WriteWrapsAtTheRightEdgeAndScrollsTheRegion) {
  FillWithDots();
  crt.Window(3, 2, 6, 4);
  crt.SetTextAttr(0x1E);
  // The region holds 4 columns by 3 rows, 12 cells. The "l" fills the last one and scrolls "abcd"
  // out, so "mn" lands on the fresh bottom row and the cursor ends at column 3, row 3.
  crt.Write("abcdefghijklmn");
  EXPECT_EQ(ScreenText(video, ScreenRect{1, 1, 8, 5}), (std::vector<std::string>{
                                                           "........",
                                                           "..efgh..",
                                                           "..ijkl..",
                                                           "..mn  ..",
                                                           "........",
                                                       }));
  EXPECT_EQ(video.At(5, 4).attribute, 0x1E) << "the scrolled-in row is blank in the text attribute";
  EXPECT_EQ(video.At(2, 4).attribute, 0x07);
  EXPECT_EQ(crt.WhereX(), 3);
  EXPECT_EQ(crt.WhereY(), 3);
}

TEST_F(CrtTest, WritingTheLastCellOfTheRegionScrollsIt) {
  crt.Window(1, 1, 3, 2);
  // Three glyphs fill the first row and wrap to the second without scrolling; only "def", which
  // ends in the last cell, scrolls.
  crt.Write("abc");
  crt.GotoXY(1, 2);
  crt.Write("def");
  EXPECT_EQ(ScreenText(video, ScreenRect{1, 1, 3, 2}), (std::vector<std::string>{"def", "   "}));
  EXPECT_EQ(crt.WhereY(), 2);
}

TEST_F(CrtTest, ControlCharactersActAsOnTheConsole) {
  int rings = 0;
  crt.SetBell([&rings] { ++rings; });
  crt.Window(11, 6, 30, 8);
  struct Case {
    const char* name;
    const char* text;
    int column, row;
    const char* firstRow;
  };
  // In the line feed case "cd" lands on row 2 at columns 3 and 4, which leaves the cursor at 5. In
  // the first backspace case the cursor goes from 4 back to 2, "X" replaces "b", and it ends at 3.
  const Case cases[] = {
      {"carriage return goes to column 1", "abc\rX", 2, 1, "Xbc "},
      {"line feed keeps the column", "ab\ncd", 5, 2, "ab  "},
      {"backspace moves left without erasing", "abc\b\bX", 3, 1, "aXc "},
      {"backspace stops at column 1", "\b\bX", 2, 1, "X   "},
      {"bell draws nothing", "a\ab", 3, 1, "ab  "},
  };
  for (const Case& c : cases) {
    crt.ClrScr();
    crt.Write(c.text);
    EXPECT_EQ(crt.WhereX(), c.column) << c.name;
    EXPECT_EQ(crt.WhereY(), c.row) << c.name;
    EXPECT_EQ(ScreenText(video, ScreenRect{11, 6, 14, 6})[0], c.firstRow) << c.name;
  }
  // Only the last case holds a bell byte, and it rings once.
  EXPECT_EQ(rings, 1);
}

TEST_F(CrtTest, LineFeedAtTheBottomScrolls) {
  crt.Window(1, 1, 4, 2);
  // The second line feed comes on the region's bottom row, so "ab" scrolls out and "ef" takes the
  // blanked row.
  crt.Write("ab\r\ncd\r\nef");
  EXPECT_EQ(ScreenText(video, ScreenRect{1, 1, 4, 2}), (std::vector<std::string>{"cd  ", "ef  "}));
}

TEST_F(CrtTest, WriteLineEndsWithCarriageReturnAndLineFeed) {
  crt.Window(5, 5, 20, 10);
  crt.GotoXY(4, 2);
  crt.WriteLine("xy");
  EXPECT_EQ(crt.WhereX(), 1);
  EXPECT_EQ(crt.WhereY(), 3);
  Console& console = crt;
  console.WriteLine("z");
  EXPECT_EQ(crt.WhereX(), 1) << "through the Console interface too";
  EXPECT_EQ(crt.WhereY(), 4);
}

TEST_F(CrtTest, WriteGlyphsDrawsControlBytes) {
  crt.Window(1, 1, 10, 3);
  // Six bytes, six cells: none acts as a control, so the cursor stops at column 7 of the same row.
  crt.WriteGlyphs("a\r\n\x1b\b\a");
  EXPECT_EQ(ScreenText(video, ScreenRect{1, 1, 7, 1})[0], "a\r\n\x1b\b\a ");
  EXPECT_EQ(crt.WhereX(), 7);
  EXPECT_EQ(crt.WhereY(), 1);
}

TEST_F(CrtTest, ClrScrBlanksOnlyTheRegion) {
  FillWithDots();
  crt.Window(2, 2, 4, 3);
  // Turns the attribute from 0x07 into 0x17, so blanks made by ClrScr can be told from cells it
  // left alone.
  crt.TextBackground(1);
  crt.GotoXY(3, 2);
  crt.ClrScr();
  EXPECT_EQ(ScreenText(video, ScreenRect{1, 1, 5, 4}), (std::vector<std::string>{".....", ".   .", ".   .", "....."}));
  EXPECT_EQ(video.At(2, 2).attribute, 0x17);
  EXPECT_EQ(video.At(1, 2).attribute, 0x07);
  EXPECT_EQ(crt.WhereX(), 1);
  EXPECT_EQ(crt.WhereY(), 1);
}

TEST_F(CrtTest, ClrEolBlanksToTheRegionEdgeAndKeepsTheCursor) {
  FillWithDots();
  crt.Window(2, 2, 6, 3);
  crt.SetTextAttr(0x4F);
  // Region column 3 is screen column 4, so columns 4 to 6 are blanked and column 7, outside the
  // region, keeps its dot.
  crt.GotoXY(3, 1);
  crt.ClrEol();
  EXPECT_EQ(ScreenText(video, ScreenRect{1, 2, 7, 3}), (std::vector<std::string>{"...   .", "......."}));
  EXPECT_EQ(video.At(6, 2).attribute, 0x4F);
  EXPECT_EQ(crt.WhereX(), 3);
  EXPECT_EQ(crt.WhereY(), 1);
}

TEST_F(CrtTest, TextColourAndBackground) {
  struct Case {
    const char* name;
    std::uint8_t before;
    int foreground;
    int background;
    std::uint8_t after;
  };
  // In the second case 28 becomes 12 with blink, 0x8C, and background 4 adds 0x40, giving 0xCC.
  // The last one starts with blink set and sets it again, so 0x8F with background 6 must give
  // 0xEF.
  const Case cases[] = {
      {"plain colours", 0x07, 14, 1, 0x1E},
      {"foreground above 15 blinks", 0x07, 16 + 12, 4, 0xCC},
      {"foreground 31 is white blinking", 0x00, 31, 0, 0x8F},
      {"a plain foreground clears blink", 0x8F, 3, 0, 0x03},
      {"background keeps its low three bits", 0x00, 0, 9, 0x10},
      {"background keeps the blink bit", 0x8F, 16 + 15, 6, 0xEF},
  };
  for (const Case& c : cases) {
    crt.SetTextAttr(c.before);
    crt.TextColor(c.foreground);
    crt.TextBackground(c.background);
    EXPECT_EQ(crt.textAttr(), c.after) << c.name;
  }
}

TEST_F(CrtTest, SetRegionKeepsTheCursorAndRefusesBadWords) {
  crt.GotoXY(15, 7);
  crt.SetRegion(0x0409, 0x0A1D);  // columns 10-30, rows 5-11
  EXPECT_EQ(video.cursorColumn(), 15);
  // The region now starts at column 10, row 5, so the unmoved cursor at 15, 7 reads as 6, 3.
  EXPECT_EQ(crt.WhereX(), 6);
  EXPECT_EQ(crt.WhereY(), 3);
  // The first word alone would be valid; the checks below show that neither word is taken when the
  // pair is refused.
  crt.SetRegion(0x0000, 0x1950);  // row 26, column 81
  EXPECT_EQ(crt.regionMin(), 0x0409);
  EXPECT_EQ(crt.regionMax(), 0x0A1D);
}

TEST_F(CrtTest, WithoutTheFullScreenTextGoesToTheTerminal) {
  crt.SetFullScreen(false);
  // A copy of the whole page, to prove that no cell changes.
  const Video::Page before = video.page();
  // The bell byte must reach the terminal as it is, since Write hands the text on before it looks
  // for control characters.
  crt.Write("\aWindow Error");
  crt.WriteLine(" line");
  EXPECT_EQ(terminal.text(), "\aWindow Error line\n");
  EXPECT_EQ(video.page(), before);
  EXPECT_EQ(video.cursorColumn(), 1);
}

TEST_F(CrtTest, DrawingGoesToVideoMemoryEvenWithoutTheFullScreen) {
  crt.SetFullScreen(false);
  crt.GotoXY(3, 2);
  crt.WriteGlyphs("ab");
  // Clears from column 5, just after the drawn text, so "ab" must survive.
  crt.ClrEol();
  EXPECT_EQ(terminal.text(), "");
  EXPECT_EQ(ScreenText(video, ScreenRect{3, 2, 4, 2})[0], "ab");
  EXPECT_EQ(crt.WhereX(), 5);
}

TEST_F(CrtTest, OnTheFullScreenNothingReachesTheTerminal) {
  crt.WriteLine("text");
  EXPECT_EQ(terminal.text(), "");
  EXPECT_EQ(video.At(1, 1).character, 't');
}

}  // namespace
}  // namespace wrf
