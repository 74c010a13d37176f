// The choice without the user: only Normal entries, every one of them reachable, and its two stops.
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
  for (TaglineKind kind : kinds) list.Add("t" + std::to_string(list.count() + 1), kind);
  return list;
}

TEST(ChooseAtRandom, PicksOnlyNormalEntriesAndReachesEachOfThem) {
  const TaglineList list = ListOf({TaglineKind::kComment, TaglineKind::kNormal, TaglineKind::kMerge,
                                   TaglineKind::kAltList, TaglineKind::kNormal, TaglineKind::kNormal});
  Settings settings;
  settings.taglinesFile = "X.TAG";
  Random random(12345);
  FakeUi ui;
  std::set<int> seen;
  for (int draw = 0; draw < 300; ++draw) {
    RunState state;
    ChooseAtRandom(list, settings, state, ui, random);
    EXPECT_FALSE(state.runAgain);
    EXPECT_EQ(TaglineKindAt(list, state.chosenIndex), TaglineKind::kNormal) << state.chosenIndex;
    seen.insert(state.chosenIndex);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 5, 6}));
  EXPECT_TRUE(ui.events.empty());
}

TEST(ChooseAtRandom, QuitNameAndListsWithoutNormalEntries) {
  struct Case {
    const char* name;
    std::string taglinesFile;
    TaglineList list;
    bool endsRun;
  };
  const std::vector<Case> cases = {
      {"quit name returns at once", "@QUIT@", ListOf({TaglineKind::kNormal}), false},
      {"quit name with an empty list", "@QUIT@", {}, false},
      {"empty list", "A.TAG", {}, true},
      {"no Normal entry", "A.TAG", ListOf({TaglineKind::kComment, TaglineKind::kAltList}), true},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.taglinesFile = c.taglinesFile;
    RunState state;
    state.chosenIndex = 9;
    Random random(1);
    FakeUi ui;
    if (c.endsRun) {
      EXPECT_THROW(ChooseAtRandom(c.list, settings, state, ui, random), ProgramExit) << c.name;
      EXPECT_EQ(ui.errors, std::vector<std::string>{"No taglines were found!"}) << c.name;
      EXPECT_TRUE(ui.fatalExit) << c.name;
    } else {
      ChooseAtRandom(c.list, settings, state, ui, random);
      EXPECT_EQ(state.chosenIndex, 0) << c.name;
      EXPECT_FALSE(state.runAgain) << c.name;
      EXPECT_TRUE(ui.events.empty()) << c.name;
    }
  }
}

}  // namespace
}  // namespace wrf
