// The choice without the user: only Normal entries, every one of them reachable, and the end without one.
#include "steps/random_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/exit.h"
#include "testing/fake_ui.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::FakeUi;
using testing::TempDir;

// The text is "t" and the entry's 1-based index, so the third entry is "t3"; distinct texts matter
// because counts and past picks go by text.
TaglineList ListOf(std::initializer_list<TaglineKind> kinds) {
  TaglineList list;
  for (TaglineKind kind : kinds) list.Add("t" + std::to_string(list.count() + 1), kind);
  return list;
}

TEST(ChooseAtRandom, PicksOnlyNormalEntriesAndReachesEachOfThem) {
  const TaglineList list = ListOf({TaglineKind::kComment, TaglineKind::kNormal, TaglineKind::kMerge,
                                   TaglineKind::kAltList, TaglineKind::kNormal, TaglineKind::kNormal});
  Settings settings;
  Random random(12345);
  FakeUi ui;
  std::set<int> seen;
  // A uniform draw misses a given one of the three Normal entries with chance 2/3, so 300 misses
  // in a row are practically impossible.
  for (int draw = 0; draw < 300; ++draw) {
    const std::uint16_t chosen = ChooseAtRandom(list, settings, ui, random);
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
    Settings settings;
    Random random(1);
    FakeUi ui;
    // ErrorBox comes before FatalExit, so the message is recorded by the time of the throw.
    // Without the exit, UniformNormalIndex would draw forever from the second list.
    EXPECT_THROW(ChooseAtRandom(c.list, settings, ui, random), ProgramExit) << c.name;
    EXPECT_EQ(ui.errors, std::vector<std::string>{"No taglines were found!"}) << c.name;
    EXPECT_TRUE(ui.fatalExit) << c.name;
  }
}

// 10,000 fair picks from 100 taglines, each pick counted as the written tagline is.
TEST(FairTaglinePick, NeverRepeatsWithinTheWindowAndKeepsCountsLevel) {
  std::vector<std::string> stored;
  for (int i = 0; i < 100; ++i) stored.push_back("Tagline number " + std::to_string(i));
  TaglineList list;
  // The views are taken only once `stored` is full, since a growing vector may move its strings
  // and leave earlier views dangling.
  for (const std::string& text : stored) list.entries.emplace_back(std::string_view(text), TaglineKind::kNormal);
  UsageCounts counts;
  std::vector<std::string> past;
  std::map<std::string_view, int> lastPick;
  Random random(2026);
  for (int pick = 0; pick < 10000; ++pick) {
    const std::string_view text = list.entries[FairTaglinePick(list, counts, past, 20, random) - 1].text;
    if (auto last = lastPick.find(text); last != lastPick.end()) {
      // A text picked at 10 is passed over for picks 11 to 30 and may return at 31, a gap of 21.
      ASSERT_GT(pick - last->second, 20) << "pick " << pick << " repeats " << text;
    }
    lastPick[text] = pick;
    ++counts[std::string(text)];
    past.emplace_back(text);
    // FairTaglinePick takes its window from the end of `past`, so the newest pick goes to the back
    // and the oldest is dropped from the front.
    if (past.size() > 20) past.erase(past.begin());
  }
  auto [fewest, most] = std::minmax_element(counts.begin(), counts.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
  // A tagline never picked has no key here, so the minimum below would miss it; the size check
  // rules that out.
  EXPECT_EQ(counts.size(), 100u);
  // With 10,000 picks over 100 taglines, a spread of at most 1 means exactly 100 picks each.
  EXPECT_LE(most->second - fewest->second, 1);
}

// A big list that was hardly used: every pick is an unused tagline, whichever way it was found.
TEST(FairTaglinePick, PicksOnlyUnusedTaglinesWhileThereAreAny) {
  std::vector<std::string> stored;
  for (int i = 0; i < 1000; ++i) stored.push_back("Quip " + std::to_string(i));
  TaglineList list;
  for (const std::string& text : stored) list.entries.emplace_back(std::string_view(text), TaglineKind::kNormal);
  UsageCounts counts;
  for (int i = 0; i < 1000; ++i)
    if (i % 50 != 7) counts[stored[i]] = 1;  // 20 taglines are left unused
  Random random(5);
  std::set<std::string_view> picked;
  // One quick draw finds an unused entry with chance 20/1000, so all 64 miss about 27% of the time
  // (0.98^64) and the full scan decides. 400 picks thus exercise both ways. The counts are never
  // raised, so the same 20 stay eligible.
  for (int pick = 0; pick < 400; ++pick) {
    const std::string_view text = list.entries[FairTaglinePick(list, counts, {}, 20, random) - 1].text;
    EXPECT_EQ(CountOf(counts, text), 0) << text;
    picked.insert(text);
  }
  EXPECT_EQ(picked.size(), 20u) << "each unused tagline can be picked";
}

// The same through the files of a run: WRFCOUNT.DAT for the counts, WRFPICKS.DAT for the last picks.
TEST(RandomNormalIndex, FairPicksThroughTheFilesOfARun) {
  StandIns standIns;
  TempDir dir;
  for (bool counters : {true, false}) {
    Settings settings;
    settings.configDirectory = dir.path() + "/";
    settings.randomFair = true;
    settings.randomRecent = 5;
    settings.countersEnabled = counters;
    // Each round starts without remembered picks, matching its empty `picks`; remove() just
    // returns false when the file does not exist.
    std::filesystem::remove(dir / "WRFPICKS.DAT");
    // Eight of the nine entries are Normal, so passing over the last five still leaves three to
    // pick from.
    const TaglineList list = ListOf({TaglineKind::kNormal, TaglineKind::kComment, TaglineKind::kNormal,
                                     TaglineKind::kNormal, TaglineKind::kNormal, TaglineKind::kNormal,
                                     TaglineKind::kNormal, TaglineKind::kNormal, TaglineKind::kNormal});
    Random random(7);
    std::vector<std::uint16_t> picks;
    for (int pick = 0; pick < 60; ++pick) {
      const std::uint16_t index = RandomNormalIndex(list, settings, random);
      ASSERT_EQ(TaglineKindAt(list, index), TaglineKind::kNormal);
      for (std::size_t back = 1; back <= 5 && back <= picks.size(); ++back)
        EXPECT_NE(index, picks[picks.size() - back]) << "pick " << pick << (counters ? "" : " without counters");
      picks.push_back(index);
      // RandomNormalIndex stores only the pick history, so the usage count has to be raised here
      // for the next pick to weigh it.
      CountUsage(TaglineText(list, index), settings, standIns);
    }
  }
}

}  // namespace
}  // namespace wrf
