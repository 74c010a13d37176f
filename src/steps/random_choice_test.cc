// The choice without the user: only Normal entries, every one of them reachable, and the end without one.
#include "steps/random_choice.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/exit.h"
#include "testing/fake_ui.h"

namespace wrf {
namespace {

using testing::FakeUi;

TaglineList ListOf(std::initializer_list<TaglineKind> kinds) {
  TaglineList list;
  for (TaglineKind kind : kinds) list.entries.push_back({"t" + std::to_string(list.count() + 1), kind});
  return list;
}

TEST(ChooseAtRandom, PicksOnlyNormalEntriesAndReachesEachOfThem) {
  const TaglineList list = ListOf({TaglineKind::kComment, TaglineKind::kNormal, TaglineKind::kMerge,
                                   TaglineKind::kAltList, TaglineKind::kNormal, TaglineKind::kNormal});
  Random random(12345);
  FakeUi ui;
  std::set<int> seen;
  for (int draw = 0; draw < 300; ++draw) {
    const std::uint16_t chosen = ChooseAtRandom(list, ui, random);
    EXPECT_EQ(TaglineKindAt(list, chosen), TaglineKind::kNormal) << chosen;
    seen.insert(chosen);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 5, 6}));
  EXPECT_TRUE(ui.events.empty());
}

TEST(ChooseAtRandom, ListsWithoutNormalEntriesEndTheRun) {
  struct Case {
    const char* name;
    TaglineList list;
  };
  const std::vector<Case> cases = {
      {"empty list", {}},
      {"no Normal entry", ListOf({TaglineKind::kComment, TaglineKind::kAltList})},
  };
  for (const Case& c : cases) {
    Random random(1);
    FakeUi ui;
    EXPECT_THROW(ChooseAtRandom(c.list, ui, random), ProgramExit) << c.name;
    EXPECT_EQ(ui.errors, std::vector<std::string>{"No taglines were found!"}) << c.name;
    EXPECT_TRUE(ui.fatalExit) << c.name;
  }
}

}  // namespace
}  // namespace wrf
