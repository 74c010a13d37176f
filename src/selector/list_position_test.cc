// Moves of the selector's highlight by keys and clicks, and the scroll-bar thumb.
#include "selector/list_position.h"

#include <gtest/gtest.h>

#include <string>

namespace wrf {
namespace {

using Move = void (*)(ListPosition&, int);

// One row of the table: `move` is applied once to `from` in a list of `count` taglines and must
// give `to`. Positions are written as current, top, row.
struct MoveCase {
  const char* name;
  Move move;
  int count;
  ListPosition from;
  ListPosition to;
};

// The moves run without KeepRowOnList, so rows 0 and 19 are right results here. The page cases
// take each branch: 40 goes up by a whole page, 25 lands on the first page with top 1, and 12 has
// no page above it and goes home.
TEST(ListPosition, KeyMoves) {
  const MoveCase cases[] = {
      {"Up at the top stays", MoveUp, 30, {1, 1, 1}, {1, 1, 1}},
      {"Up moves the highlight", MoveUp, 30, {5, 3, 3}, {4, 3, 2}},
      {"Up off the first line leaves row 0 for scrolling", MoveUp, 30, {3, 3, 1}, {2, 3, 0}},
      {"Down at the end stays", MoveDown, 30, {30, 13, 18}, {30, 13, 18}},
      {"Down past the last line leaves row 19", MoveDown, 30, {18, 1, 18}, {19, 1, 19}},
      {"PgDn by a page", MovePageDown, 60, {3, 1, 3}, {20, 18, 3}},
      {"PgDn with 30 from 20 shows 20 to 30", MovePageDown, 30, {20, 3, 18}, {30, 20, 11}},
      {"PgDn on the last tagline stays", MovePageDown, 30, {30, 13, 18}, {30, 13, 18}},
      {"PgUp by a page", MovePageUp, 60, {40, 30, 11}, {23, 13, 11}},
      {"PgUp to the first page", MovePageUp, 60, {25, 10, 16}, {8, 1, 8}},
      {"PgUp near the top goes home", MovePageUp, 60, {12, 1, 12}, {1, 1, 1}},
      {"Home", MoveHome, 60, {40, 30, 11}, {1, 1, 1}},
      {"End with 30 from 15 shows 14 to 30", MoveEnd, 30, {15, 1, 15}, {30, 14, 17}},
      {"End when the last is on screen", MoveEnd, 20, {5, 3, 3}, {20, 3, 18}},
      {"End of a short list", MoveEnd, 10, {2, 1, 2}, {10, 1, 10}},
      {"End in an empty list stays", MoveEnd, 0, {1, 1, 1}, {1, 1, 1}},
      {"PgUp in an empty list stays", MovePageUp, 0, {1, 1, 1}, {1, 1, 1}},
      {"PgDn in an empty list stays", MovePageDown, 0, {1, 1, 1}, {1, 1, 1}},
  };
  for (const MoveCase& c : cases) {
    ListPosition at = c.from;
    c.move(at, c.count);
    // All three fields are compared, so a move that gets the highlight right but leaves a wrong
    // top or row still fails. The name in the message tells the cases apart, since the loop goes
    // on after a failure.
    EXPECT_EQ(at, c.to) << c.name << ": got " << at.current << "," << at.top << "," << at.row;
  }
}

// One case for each side of the list and one for a row already on it, which must come back
// unchanged. Current stays the same in all three; only top and row give way.
TEST(ListPosition, RowOffTheListScrollsByOne) {
  struct Case {
    ListPosition from, to;
  } cases[] = {{{19, 1, 19}, {19, 2, 18}}, {{2, 3, 0}, {2, 2, 1}}, {{5, 1, 5}, {5, 1, 5}}};
  for (const Case& c : cases) {
    ListPosition at = c.from;
    KeepRowOnList(at);
    EXPECT_EQ(at, c.to) << "from row " << c.from.row;
  }
}

// The three jumps share one position, so their order matters: the last one, to index 0, must leave
// what the second one set. A list of 17 is the longest that JumpTo still shows from its first
// tagline.
TEST(ListPosition, JumpPutsLongListsOnTheFirstLine) {
  ListPosition at;
  JumpTo(at, 40, 25);
  EXPECT_EQ(at, (ListPosition{25, 25, 1}));
  JumpTo(at, 17, 12);
  EXPECT_EQ(at, (ListPosition{12, 1, 12}));
  JumpTo(at, 17, 0);  // no such tagline
  EXPECT_EQ(at, (ListPosition{12, 1, 12}));
}

// The long lists check the rounding down: 100 / 15 is 6, so cell 15 leads to 15 * 6 + 1 = 91 and
// not to the last tagline. A list of 17 has one tagline to a part, and cell 15 leads to 16.
TEST(ListPosition, ScrollBarClicks) {
  struct Case {
    int count, cell;
    ListPosition to;
  } cases[] = {
      {10, 0, {1, 1, 1}},                             // top cell of a short list
      {10, 4, {5, 1, 5}},     {10, 15, {10, 1, 10}},  // past the end: the last tagline
      {100, 3, {19, 19, 1}},                          // row 8 of the bar: 3 * 6 + 1, on the first line
      {100, 15, {91, 91, 1}}, {17, 15, {16, 16, 1}},
  };
  for (const Case& c : cases) {
    // The starting place has no influence on the result, which comes from count and cell alone.
    ListPosition at{5, 1, 5};
    ScrollBarJump(at, c.count, c.cell);
    EXPECT_EQ(at, c.to) << c.count << " taglines, cell " << c.cell;
  }
}

TEST(ListPosition, ListClicks) {
  ListPosition at{5, 3, 3};
  EXPECT_FALSE(ClickListLine(at, 30, 7));
  EXPECT_EQ(at, (ListPosition{9, 3, 7}));
  EXPECT_TRUE(ClickListLine(at, 30, 7));  // on the highlight: counts as Enter
  EXPECT_EQ(at, (ListPosition{9, 3, 7}));
  ListPosition shortList{2, 1, 2};
  EXPECT_FALSE(ClickListLine(shortList, 4, 6));  // below the last tagline
  EXPECT_EQ(shortList, (ListPosition{2, 1, 2}));
}

// The cases stand on both sides of a step of the thumb, such as 6 and 7 of 100, and at the ends,
// where the result is held to the bar.
TEST(ListPosition, ThumbCells) {
  struct Case {
    int count, current, cell;
  } cases[] = {
      {10, 1, 0},    {10, 7, 6},     {10, 10, 9}, {100, 1, 0}, {100, 6, 0},  {100, 7, 1},
      {100, 97, 15}, {100, 100, 15}, {90, 1, 0},  {90, 6, 1},  {90, 90, 15},  // 90 is a whole number of parts
  };
  // Top and row are left at 1 even where they do not fit current, because ThumbCell reads only
  // current.
  for (const Case& c : cases)
    EXPECT_EQ(ThumbCell(ListPosition{c.current, 1, 1}, c.count), c.cell)
        << c.count << " taglines, current " << c.current;
}

}  // namespace
}  // namespace wrf
