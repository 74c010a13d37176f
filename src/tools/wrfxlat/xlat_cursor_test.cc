// The selection's moves: rows, wrapping, scrolling the page and the short last block.
#include "tools/wrfxlat/xlat_cursor.h"

#include <gtest/gtest.h>

#include <ostream>

namespace wrf {

// Checks the four cursor moves, first as single steps from a table, then as long walks to both
// ends, where every step must leave the page start a multiple of 18 within its range and the
// selection on the page. This printer makes a failed comparison show code and page; it stands in
// the namespace of XlatCursor because GoogleTest finds it by argument-dependent lookup.
void PrintTo(const XlatCursor& cursor, std::ostream* out) {
  *out << "code " << cursor.selectedCode << " page " << cursor.pageStart;
}

namespace {

TEST(XlatCursor, Moves) {
  enum Key { kUp, kDown, kLeft, kRight };
  struct Case {
    const char* name;
    XlatCursor from;
    Key key;
    XlatCursor to;
  };
  // A pair is the selected code and the page start. Down from {126, 0} gives 144, whose row would
  // be 144 / 18 + 1 = 9, so the page start moves to 18 and the row is 8 again.
  const Case cases[] = {
      {"up on the first row of the table", {5, 0}, kUp, {5, 0}},
      {"up one row", {20, 0}, kUp, {2, 0}},
      {"up off the page's first row scrolls", {20, 18}, kUp, {2, 0}},
      {"down one row", {0, 0}, kDown, {18, 0}},
      {"down off the page's last row scrolls", {126, 0}, kDown, {144, 18}},
      {"down from 237 reaches 255", {237, 108}, kDown, {255, 126}},
      {"down from 250 on the last row scrolls and keeps the code", {250, 108}, kDown, {250, 126}},
      {"down from 238 on the last row scrolls too", {238, 108}, kDown, {238, 126}},
      {"down from 250 on row 7 does nothing", {250, 126}, kDown, {250, 126}},
      {"down from 252 does nothing", {252, 126}, kDown, {252, 126}},
      {"down from 255 does nothing", {255, 126}, kDown, {255, 126}},
      {"left from 0 does nothing", {0, 0}, kLeft, {0, 0}},
      {"left wraps to the row above", {18, 0}, kLeft, {17, 0}},
      {"left off the page's first row scrolls", {18, 18}, kLeft, {17, 0}},
      {"right wraps to the row below", {17, 0}, kRight, {18, 0}},
      {"right off the page's last row scrolls", {143, 0}, kRight, {144, 18}},
      {"right into the short last block", {251, 108}, kRight, {252, 126}},
      {"right from 255 does nothing", {255, 126}, kRight, {255, 126}},
  };
  // Indexed by Key, so the order must match the enum.
  void (*const moves[])(XlatCursor&) = {MoveUp, MoveDown, MoveLeft, MoveRight};
  for (const Case& c : cases) {
    XlatCursor cursor = c.from;
    moves[c.key](cursor);
    EXPECT_EQ(cursor, c.to) << c.name;
  }
}

// Whatever the keys, the selection stays on the page and the page on the table.
TEST(XlatCursor, EveryWalkKeepsTheSelectionOnThePage) {
  void (*const walks[][2])(XlatCursor&) = {{MoveRight, MoveLeft}, {MoveDown, MoveUp}};
  for (auto& walk : walks) {
    // One cursor serves both passes: the way back starts where the way out ended.
    XlatCursor cursor;
    for (int pass = 0; pass < 2; ++pass) {
      // More steps than the 255 that Right needs from end to end, so the walk also presses against
      // the limit.
      for (int step = 0; step < 300; ++step) {
        walk[pass](cursor);
        ASSERT_EQ(cursor.pageStart % kCodesPerBlock, 0) << "step " << step;
        ASSERT_GE(cursor.pageStart, 0) << "step " << step;
        // The last block starts at 252 and sits on row 8 at most, so the page start ends at 252 -
        // 7 * 18 = 126.
        ASSERT_LE(cursor.pageStart, 126) << "step " << step;
        ASSERT_GE(SelectedBlockRow(cursor), 1) << "step " << step;
        ASSERT_LE(SelectedBlockRow(cursor), kBlocksPerPage) << "step " << step;
      }
      // Right and Down end on the last block, Left and Up at the start.
      EXPECT_EQ(cursor.pageStart, pass == 0 ? 126 : 0);
    }
  }
}

}  // namespace
}  // namespace wrf
