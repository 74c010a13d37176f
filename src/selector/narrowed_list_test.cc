// The list as typing narrows it: the entries shown for each filter, whole groups, and the shown entries found again
// after a change.
#include "selector/narrowed_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/random.h"

namespace wrf {
namespace {

using Entries = std::vector<int>;

Entries ShownEntries(const NarrowedList& shown) {
  Entries entries;
  for (int position = 1; position <= shown.count(); ++position) entries.push_back(shown.entryAt(position));
  return entries;
}

void Type(NarrowedList& shown, std::string_view typed) {
  for (char c : typed) shown.Add(std::string_view(&c, 1));
}

TaglineList Sayings() {
  TaglineList list;
  list.entries = {
      {"Owls hoot at night", TaglineKind::kNormal},          // 1
      {"The wren sings", TaglineKind::kNormal},              // 2
      {"and folds its wings", TaglineKind::kMerge},          // 3
      {"WREN.TAG", TaglineKind::kAltList},                   // 4
      {"-- birds of the hedge --", TaglineKind::kComment},   // 5
      {"A fold of wrens is no word", TaglineKind::kNormal},  // 6
  };
  return list;
}

TEST(NarrowedList, TypingNarrowsAndBackspaceWidens) {
  TaglineList list = Sayings();
  NarrowedList shown(list);
  struct Step {
    const char* name;
    std::string typed;  // "\b" takes the last character away
    Entries entries;
    std::string filter;
  } steps[] = {
      {"nothing typed: every entry", "", {1, 2, 3, 4, 5, 6}, ""},
      {"a blank first starts nothing", " ", {1, 2, 3, 4, 5, 6}, ""},
      {"one letter, every kind of entry", "w", {1, 2, 3, 4, 6}, "w"},
      {"a word, case aside", "ren", {2, 3, 4, 6}, "wren"},
      {"a blank keeps the same entries", " ", {2, 3, 4, 6}, "wren "},
      {"a second word held by the Merge entry shows its group", "fold", {2, 3, 6}, "wren fold"},
      {"a word no entry holds", "x", {}, "wren foldx"},
      {"Backspace widens again", "\b", {2, 3, 6}, "wren fold"},
      {"back to one word", "\b\b\b\b\b", {2, 3, 4, 6}, "wren"},
      {"back to nothing", "\b\b\b\b", {1, 2, 3, 4, 5, 6}, ""},
      {"Backspace on nothing", "\b", {1, 2, 3, 4, 5, 6}, ""},
  };
  for (const Step& step : steps) {
    for (char c : step.typed) {
      if (c == '\b')
        shown.RemoveLast();
      else
        shown.Add(std::string_view(&c, 1));
    }
    EXPECT_EQ(ShownEntries(shown), step.entries) << step.name;
    EXPECT_EQ(shown.filter(), step.filter) << step.name;
    EXPECT_EQ(shown.active(), !step.filter.empty()) << step.name;
  }
}

TEST(NarrowedList, AMergeEntryShowsWithTheEntryItContinues) {
  TaglineList list = Sayings();
  NarrowedList shown(list);
  Type(shown, "wings");  // only the Merge entry holds it
  EXPECT_EQ(ShownEntries(shown), (Entries{2, 3}));
  // Merge entries at the very top belong to no entry: they are a group of their own.
  list.entries.insert(list.entries.begin(), Tagline("the wings of dawn", TaglineKind::kMerge));
  shown.ListChanged();
  EXPECT_EQ(ShownEntries(shown), (Entries{1, 3, 4}));
}

TEST(NarrowedList, PositionsOfEntries) {
  TaglineList list = Sayings();
  NarrowedList shown(list);
  EXPECT_EQ(shown.PositionOf(4), 4);
  Type(shown, "fold");  // shows 2, 3, 6
  struct Case {
    int entry, position;
    bool shows;
  } cases[] = {{1, 1, false}, {2, 1, true}, {3, 2, true}, {4, 3, false}, {6, 3, true}, {7, 3, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(shown.PositionOf(c.entry), c.position) << c.entry;
    EXPECT_EQ(shown.Shows(c.entry), c.shows) << c.entry;
  }
  EXPECT_EQ(shown.entryAt(0), 0);
  EXPECT_EQ(shown.entryAt(4), 0);
  Type(shown, "zz");
  EXPECT_EQ(shown.PositionOf(2), 0);
}

TEST(NarrowedList, AStandInPairIsOneCharacter) {
  TaglineList list;
  list.entries = {{"caf\x82 \x01\x81", TaglineKind::kNormal}, {"caf\x82", TaglineKind::kNormal}};
  NarrowedList shown(list);
  Type(shown, "CAF\x90");
  EXPECT_EQ(ShownEntries(shown), (Entries{1, 2}));
  shown.Add(" ");
  shown.Add("\x01\x81");
  EXPECT_EQ(ShownEntries(shown), (Entries{1}));
  shown.RemoveLast();
  EXPECT_EQ(shown.filter(), "CAF\x90 ");
  EXPECT_EQ(ShownEntries(shown), (Entries{1, 2}));
}

TEST(NarrowedList, TheFilterHasALimit) {
  TaglineList list = Sayings();
  NarrowedList shown(list);
  for (std::size_t i = 0; i < kFilterMax; ++i) EXPECT_TRUE(shown.Add("o")) << i;
  EXPECT_FALSE(shown.Add("o"));
  EXPECT_EQ(shown.filter().size(), kFilterMax);
}

TEST(NarrowedList, ChangesToTheListAreSeen) {
  TaglineList list = Sayings();
  NarrowedList shown(list);
  Type(shown, "wren");
  EXPECT_EQ(ShownEntries(shown), (Entries{2, 3, 4, 6}));
  // An entry's new text (a transform over a block may reach entries not
  // shown) keeps the shown entries until the filter changes.
  list.SetText(1, "Two wrens at night");
  shown.TextsChanged();
  EXPECT_EQ(ShownEntries(shown), (Entries{2, 3, 4, 6}));
  shown.Add("s");
  EXPECT_EQ(ShownEntries(shown), (Entries{1, 6}));
  // Widening looks at every entry again, the changed one too.
  shown.RemoveLast();
  EXPECT_EQ(ShownEntries(shown), (Entries{1, 2, 3, 4, 6}));
  // An entry removed: the indexes after it move up.
  list.entries.erase(list.entries.begin() + 1, list.entries.begin() + 3);
  shown.ListChanged();
  EXPECT_EQ(ShownEntries(shown), (Entries{1, 2, 4}));
  shown.Clear();
  EXPECT_FALSE(shown.active());
  EXPECT_EQ(shown.count(), 4);
}

// The entries a plain look at every group shows: the filter split at blanks,
// both sides in small letters, each word looked for in each group.
Entries PlainLook(const TaglineList& list, const std::string& filter) {
  std::vector<std::string> words;
  std::string word;
  for (char f : filter + " ") {
    if (f != ' ')
      word += static_cast<char>(std::tolower(f));
    else if (!word.empty())
      words.push_back(std::exchange(word, ""));
  }
  Entries expected;
  for (std::size_t first = 1; first <= list.count();) {
    std::size_t last = first;
    while (last < list.count() && list.entries[last].kind == TaglineKind::kMerge) ++last;
    bool all = true;
    for (const std::string& w : words) {
      bool held = false;
      for (std::size_t e = first; e <= last; ++e) {
        std::string lower(list.entries[e - 1].text);
        for (char& l : lower) l = static_cast<char>(std::tolower(l));
        held = held || lower.find(w) != std::string::npos;
      }
      all = all && held;
    }
    for (std::size_t e = first; e <= last && (all || filter.empty()); ++e) expected.push_back(static_cast<int>(e));
    first = last + 1;
  }
  return expected;
}

// Random texts of up to `longest` bytes, one entry in three a Merge entry.
TaglineList RandomList(Random& random, std::size_t count, std::uint32_t longest, const std::string& letters) {
  TaglineList list;
  for (std::size_t i = 0; i < count; ++i) {
    std::string text;
    for (std::uint32_t n = random.Below(longest + 1); n > 0; --n) text += letters[random.Below(letters.size())];
    list.Add(text, random.Below(3) == 0 ? TaglineKind::kMerge : TaglineKind::kNormal);
  }
  return list;
}

// What is shown after every key equals a plain look at every group, for
// random lists and random typing: the narrowing from step to step loses nothing.
TEST(NarrowedList, StepByStepEqualsALookAtEveryGroup) {
  Random random(7);
  const std::string letters = "abAB  ";
  for (int round = 0; round < 40; ++round) {
    const TaglineList list = RandomList(random, 60, 11, letters);
    NarrowedList shown(list);
    std::string filter;
    for (int key = 0; key < 12; ++key) {
      if (random.Below(4) == 0 && !filter.empty()) {
        shown.RemoveLast();
        filter.pop_back();
      } else {
        char c = letters[random.Below(letters.size())];
        if (shown.Add(std::string_view(&c, 1))) filter += c;
      }
      ASSERT_EQ(ShownEntries(shown), PlainLook(list, filter)) << "round " << round << " filter \"" << filter << '"';
    }
  }
}

// A list long enough to be looked at in parts, by several threads, with
// Merge entries wherever a part may be cut and texts longer than a chunk of
// the scan: the parts together show what one look at every group shows.
TEST(NarrowedList, ALongListLookedAtInPartsEqualsALookAtEveryGroup) {
  Random random(11);
  const TaglineList list = RandomList(random, 90000, 90, "abcdAB ");
  NarrowedList shown(list);
  std::string filter;
  for (std::string_view key : {"a", "b", "c", "\x7f", "\x7f", " ", "d", "a", "\x7f"}) {
    if (key == "\x7f") {
      shown.RemoveLast();
      filter.pop_back();
    } else {
      ASSERT_TRUE(shown.Add(key));
      filter += key;
    }
    ASSERT_EQ(ShownEntries(shown), PlainLook(list, filter)) << "filter \"" << filter << '"';
  }
}

}  // namespace
}  // namespace wrf
