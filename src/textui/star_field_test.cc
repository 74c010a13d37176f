// Tests of the star field: what page 1 shows, that page 0 stays, and how the blanker ends.
#include "textui/star_field.h"

#include <gtest/gtest.h>

#include <set>

#include "testing/toolkit_rig.h"

namespace wrf {
namespace {

using testing::ToolkitRig;

constexpr std::uint8_t kDot = 0xF9;

TEST(StarField, DrawsOnPageOneAndEndsOnAKeyThatIsThrownAway) {
  ToolkitRig rig;
  for (Cell& cell : rig.video.page(0)) cell = Cell{'p', 0x1E};
  const Video::Page before = rig.video.page(0);
  rig.keyboard.Wait(120).Type("qw");
  RunStarField(rig.video, rig.keyboard, rig.clock, rig.random);

  EXPECT_TRUE(rig.video.page(0) == before) << "page 0 was written";
  EXPECT_EQ(rig.video.visiblePage(), 0);
  EXPECT_EQ(rig.keyboard.pending(), 0u);

  // The keyboard was looked at after each of the 121 passes (and then while
  // the keys were thrown away).
  const auto& frames = rig.display.frames();
  ASSERT_GE(frames.size(), 121u);
  bool cameBackAtTheLeft = false;
  for (std::size_t f = 0; f < 121; ++f) {
    int dots = 0;
    for (int row = 1; row <= Video::kScreenRows; ++row)
      for (int column = 1; column <= Video::kColumns; ++column) {
        const Cell& cell = frames[f].page[(row - 1) * Video::kColumns + column - 1];
        if (cell == Cell{0, 0}) continue;
        ASSERT_TRUE(cell.character == kDot || cell.character == ' ') << "frame " << f;
        ASSERT_TRUE(cell.attribute == 7 || cell.attribute == 8 || cell.attribute == 15) << "frame " << f;
        // The leftmost column and the top row stay dark; nothing reaches the last two columns.
        ASSERT_TRUE(column >= 2 && column <= 78 && row >= 2) << "frame " << f << " column " << column << " row " << row;
        if (cell.character == kDot) ++dots;
        if (cell.character == kDot && column == 2) cameBackAtTheLeft = true;
      }
    // Stars may share a cell, never more than fifty.
    EXPECT_GE(dots, 1) << "frame " << f;
    EXPECT_LE(dots, kStarCount) << "frame " << f;
  }
  // Even the slowest star crosses the screen within 77 passes.
  EXPECT_TRUE(cameBackAtTheLeft);
  // Each star waits a millisecond on every pass.
  EXPECT_EQ(rig.clock.delayedMilliseconds(), 121u * kStarCount);
}

TEST(StarField, AStarLeavesABlankInItsColourBehind) {
  ToolkitRig rig;
  rig.keyboard.Wait(1).Type("k");
  RunStarField(rig.video, rig.keyboard, rig.clock, rig.random);
  const auto& frames = rig.display.frames();
  ASSERT_GE(frames.size(), 2u);
  // Every dot of the first pass is, after the second, a blank in a star's
  // colour (or another star's dot), never the black of the cleared page.
  std::set<int> first;
  for (int i = 0; i < Video::kColumns * Video::kScreenRows; ++i)
    if (frames[0].page[i].character == kDot) first.insert(i);
  int left = 0;
  for (int i : first) left += frames[1].page[i].character == ' ' ? 1 : 0;
  EXPECT_GT(left, 0);
  for (int i : first) EXPECT_NE(frames[1].page[i], (Cell{0, 0})) << "cell " << i;
}

}  // namespace
}  // namespace wrf
