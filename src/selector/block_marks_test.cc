// The marked block and the transform keys over it or over the current tagline.
#include "selector/block_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/random.h"

namespace wrf {
namespace {

// Scripts presses of the mark key and checks the whole mark state after each one, then runs
// transforms over a ten-entry list of mixed kinds. The fixture is built anew for each of its
// tests, so entry n starts as "Line n" and a changed text shows which entries a transform reached.
constexpr int kLowerCase = 1;  // Alt-F1
constexpr int kRot13 = 11;     // Ctrl-F1

TEST(BlockMarks, MarkingSequences) {
  struct Step {
    int current;
    BlockMarks after;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"begin then end", {{5, {5, 0, true}}, {9, {5, 9, false}}}},
      {"a second press above the begin moves the begin", {{5, {5, 0, true}}, {3, {3, 0, true}}, {8, {3, 8, false}}}},
      {"a press on the begin moves it there", {{5, {5, 0, true}}, {5, {5, 0, true}}}},
      {"after a block, a new begin only", {{5, {5, 0, true}}, {9, {5, 9, false}}, {12, {12, 0, true}}}},
  };
  for (const Case& c : cases) {
    BlockMarks marks;
    // The marks carry over from step to step and start unset for each case. In 5, 9, 12 the third
    // press finds markOpen false, so it opens a new block and drops the old end.
    for (const Step& step : c.steps) {
      MarkBlockAt(marks, step.current);
      EXPECT_EQ(marks.markBegin, step.after.markBegin) << c.name << " at " << step.current;
      EXPECT_EQ(marks.markEnd, step.after.markEnd) << c.name << " at " << step.current;
      EXPECT_EQ(marks.markOpen, step.after.markOpen) << c.name << " at " << step.current;
    }
  }
  BlockMarks marks{5, 9, false};
  ClearBlock(marks);
  EXPECT_FALSE(InMarkedBlock(marks, 5));
  EXPECT_EQ(marks.markBegin, 0);
}

class TransformKeys : public ::testing::Test {
 protected:
  TransformKeys() {
    // Entry 6 is Merge, 3 and 8 are Comment, 7 is AltList and the rest are Normal, so block 5 to 9
    // meets all four kinds.
    const TaglineKind kinds[] = {
        TaglineKind::kNormal, TaglineKind::kNormal,  TaglineKind::kComment, TaglineKind::kNormal, TaglineKind::kNormal,
        TaglineKind::kMerge,  TaglineKind::kAltList, TaglineKind::kComment, TaglineKind::kNormal, TaglineKind::kNormal};
    for (int i = 0; i < 10; ++i) list.Add("Line " + std::to_string(i + 1), kinds[i]);
  }
  std::string Text(int index) const { return TaglineText(list, static_cast<std::size_t>(index)); }

  TaglineList list;
  XlatTable xlat = Settings::IdentityTable();
  Random random{7};
  StandIns standIns;
  // Declared last because members are initialized in declaration order and this one is built from
  // the three above.
  TransformTools tools{xlat, random, standIns};
};

TEST_F(TransformKeys, CurrentTaglineWithoutMarks) {
  TransformTaglines(list, {}, 3, kLowerCase, tools);  // a Comment line
  EXPECT_EQ(Text(3), "Line 3");
  TransformTaglines(list, {}, 2, kLowerCase, tools);
  EXPECT_EQ(Text(2), "line 2");
  TransformTaglines(list, {}, 6, kLowerCase, tools);  // Merge lines change too
  EXPECT_EQ(Text(6), "line 6");
}

TEST_F(TransformKeys, BlockFiveToNine) {
  // Entry 1 is current but outside the block and keeps its text: a set block wins over the current
  // tagline. ROT13 turns "Line" into "Yvar" and leaves the digits.
  TransformTaglines(list, {5, 9, false}, 1, kRot13, tools);
  const char* expected[] = {"Line 1", "Line 2", "Line 3", "Line 4", "Yvar 5",
                            "Yvar 6", "Line 7", "Line 8", "Yvar 9", "Line 10"};
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(Text(i), expected[i - 1]) << "entry " << i;
}

TEST_F(TransformKeys, OpenBlockChangesNothing) {
  // Entry 5 is current and Normal, so a fallback to the current tagline would show as "Yvar 5".
  TransformTaglines(list, {5, 0, true}, 5, kRot13, tools);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(Text(i), "Line " + std::to_string(i)) << "entry " << i;
}

TEST_F(TransformKeys, BlockPastTheEndTouchesOnlyEntries) {
  // The unchanged count shows that nothing is added to reach an end of 40.
  TransformTaglines(list, {9, 40, false}, 1, kRot13, tools);
  EXPECT_EQ(Text(9), "Yvar 9");
  EXPECT_EQ(Text(10), "Yvar 10");
  EXPECT_EQ(list.count(), 10u);
}

}  // namespace
}  // namespace wrf
