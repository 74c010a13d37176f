// What the table editor draws: blocks, labels, colours, every glyph, the short last block, the help line, the title,
// the ASCII table.
#include "tools/wrfxlat/xlat_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/screen_dump.h"
#include "testing/toolkit_rig.h"

namespace wrf {
namespace {

using testing::AttributeLegend;
using testing::ScreenAttributes;
using testing::ScreenRect;
using testing::ScreenText;

// Labels g r b, fields G R B, the selected field x y z, help and title w, cleared cells '.', ASCII table c.
const AttributeLegend kLegend = {{0x02, 'g'}, {0x04, 'r'}, {0x01, 'b'}, {0x0A, 'G'}, {0x0C, 'R'}, {0x09, 'B'},
                                 {0x1A, 'x'}, {0x1C, 'y'}, {0x19, 'z'}, {0x1F, 'w'}, {0x07, '.'}, {0x0B, 'c'}};

// A whole row: the text and blanks to column 80.
std::string Pad(std::string text) {
  text.resize(80, ' ');
  return text;
}

class XlatScreenTest : public ::testing::Test, protected testing::ScreenRig {
 protected:
  XlatScreenTest() {
    for (Cell& cell : video.page(0)) cell = Cell{'#', 0x70};  // so that a cell nothing drew shows as '?'
  }
  std::string Row(int row, int left = 1, int right = 80) { return ScreenText(video, {left, row, right, row})[0]; }
  std::string Colours(int row) { return ScreenAttributes(video, kLegend, {1, row, 80, row})[0]; }
};

TEST_F(XlatScreenTest, FirstPageShowsEightBlocksWithTheSelectionOnCodeZero) {
  XlatTable table = IdentityXlatTable();
  table['A'] = 'B';
  DrawXlatPage(screen, table, {0, 0});
  EXPECT_EQ(Row(1, 1, 77), "Num: 000 001 002 003 004 005 006 007 008 009 010 011 012 013 014 015 016 017 ");
  EXPECT_EQ(Colours(1).substr(0, 77), "ggggxxxxx" + std::string(68, 'G'));
  EXPECT_EQ(Colours(2).substr(0, 77), "rrrryyyyy" + std::string(68, 'R'));
  EXPECT_EQ(Colours(3).substr(0, 77), "bbbbzzzzz" + std::string(68, 'B'));
  // Block row 4 holds 54 to 71, "A" among them, on rows 10 to 12.
  EXPECT_EQ(Row(10, 1, 77), "Num: 054 055 056 057 058 059 060 061 062 063 064 065 066 067 068 069 070 071 ");
  EXPECT_EQ(Row(11, 1, 77), "Old:  6   7   8   9   :   ;   <   =   >   ?   @   A   B   C   D   E   F   G  ");
  EXPECT_EQ(Row(12, 1, 77), "New:  6   7   8   9   :   ;   <   =   >   ?   @   B   B   C   D   E   F   G  ");
  EXPECT_EQ(Colours(11).substr(0, 77), "rrrr" + std::string(73, 'R'));
  // The last block row of the page: 126 to 143.
  EXPECT_EQ(Row(22, 1, 12), "Num: 126 127");
  EXPECT_EQ(Row(24, 1, 4), "New:");
  // Column 78 is nobody's: nothing here draws it.
  EXPECT_EQ(Row(1, 78, 78), "#");
}

TEST_F(XlatScreenTest, EveryCodeShowsItsOwnGlyphAndTheGlyphItBecomes) {
  XlatTable table = IdentityXlatTable();
  for (std::size_t code = 0; code < table.size(); ++code) table[code] = static_cast<std::uint8_t>(255 - code);
  for (int pageStart : {0, 126}) {
    DrawXlatPage(screen, table, {pageStart, pageStart});
    for (int code = pageStart; code < std::min(256, pageStart + 144); ++code) {
      const int column = 5 + 4 * (code % 18) + 2;
      const int row = 3 * ((code - pageStart) / 18 + 1);
      EXPECT_EQ(video.At(column, row - 1).character, code) << code;
      EXPECT_EQ(video.At(column, row).character, 255 - code) << code;
    }
  }
}

TEST_F(XlatScreenTest, TheShortLastBlockIsClearedToColumn78) {
  DrawXlatPage(screen, IdentityXlatTable(), {253, 126});
  EXPECT_EQ(Row(19, 1, 9), "Num: 234 ");
  EXPECT_EQ(Row(22, 1, 78), "Num: 252 253 254 255" + std::string(58, ' '));
  // 253 is selected; behind 255 the cells are cleared up to the title columns.
  EXPECT_EQ(Colours(22).substr(0, 78), "ggggGGGGxxxxxGGGGGGGG" + std::string(57, '.'));
  EXPECT_EQ(Colours(24).substr(0, 78), "bbbbBBBBzzzzzBBBBBBBB" + std::string(57, '.'));
}

TEST_F(XlatScreenTest, HelpLineAndTitleColumn) {
  DrawXlatFrame(screen);
  EXPECT_EQ(Row(25),
            Pad(" F1 - ASCII Table, \x18\x19\x1A\x1B ENTER - Edit, [D]efault/[N]ew/[L]oad/[S]ave  Esc - Quit"));
  EXPECT_EQ(Colours(25), std::string(80, 'w'));
  std::string title;
  for (int row = 1; row <= 24; ++row) {
    title += Row(row, 79, 79);
    EXPECT_EQ(Row(row, 80, 80), " ") << row;
    EXPECT_EQ(Colours(row).substr(78), "ww") << row;
    EXPECT_EQ(Colours(row).substr(0, 78), std::string(78, '?')) << "the frame drew on the page, row " << row;
  }
  EXPECT_EQ(title, "WRFXlat ver 1.58        ");
}

TEST_F(XlatScreenTest, AsciiTableHasEveryCodeInItsPlace) {
  DrawAsciiTable(screen);
  EXPECT_EQ(Row(1), Pad("                     ASCII table (characters from 0 to 255):"));
  EXPECT_EQ(Row(25), Pad("               Press any key to return the to the chars editor..."));
  EXPECT_EQ(Colours(1), std::string(80, 'w'));
  EXPECT_EQ(Colours(25), std::string(80, 'w'));
  struct Case {
    int code, column, row;
    const char* text;  // code right-aligned in three places, "-", the glyph
  };
  const Case cases[] = {
      {0, 1, 2, "  0-\x00"}, {22, 1, 24, " 22-\x16"}, {23, 7, 2, " 23-\x17"},   {65, 13, 21, " 65-A"},
      {91, 19, 24, " 91-["}, {92, 25, 2, " 92-\\"},   {230, 67, 2, "230-\xE6"}, {255, 74, 4, "255-\xFF"},
  };
  for (const Case& c : cases) {
    const std::string expected(c.text, 5);
    EXPECT_EQ(Row(c.row, c.column, c.column + 4), expected) << c.code;
    EXPECT_EQ(ScreenAttributes(video, kLegend, {c.column, c.row, c.column + 4, c.row})[0], "ccccc") << c.code;
  }
  // Below the last code of the last column, and between the columns: cleared.
  EXPECT_EQ(Row(5, 74, 80), "       ");
  EXPECT_EQ(Row(2, 6, 6), " ");
  EXPECT_EQ(Colours(5).substr(73), ".......");
}

}  // namespace
}  // namespace wrf
