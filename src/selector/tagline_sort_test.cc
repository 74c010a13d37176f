// The sort of the tagline list: the order of its groups, and the same order as the slow bubble passes give.
#include "selector/tagline_sort.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/sort_passes.h"

namespace wrf {
namespace {

// Checks SortGroups in two ways: against short lists whose sorted order is written out by hand,
// and against BubbleSortTaglines on 400 random lists. In both, a list is filled, sorted in place
// and compared entry by entry on text and kind. The sort key ignores case but the comparison does
// not, so a sort that swaps "same" and "SAME" is caught although their keys are equal.
constexpr TaglineKind N = TaglineKind::kNormal;
constexpr TaglineKind A = TaglineKind::kAltList;
constexpr TaglineKind C = TaglineKind::kComment;
constexpr TaglineKind M = TaglineKind::kMerge;

TaglineList ListOf(std::vector<Tagline> entries) {
  TaglineList list;
  list.entries = std::move(entries);
  return list;
}

struct SortCase {
  const char* name;
  // A text with zero bytes is given as a string_view with its length, since a plain literal would
  // end at the first zero: "abc\0" with length 4 keeps all four bytes.
  std::vector<Tagline> before;
  std::vector<Tagline> after;
};

TEST(SortGroups, Orders) {
  // In the case with bytes above 127, \x82 counts as 130 and follows 'Z' at 90; read as a signed
  // char it would be -126 and come first.
  const SortCase cases[] = {
      {"Normal taglines by text without case, then the others",
       {{"b", N}, {"A", N}, {"c", N}, {"a", C}},
       {{"A", N}, {"b", N}, {"c", N}, {"a", C}}},
      {"groups move whole",
       {{"zebra", N}, {"z1", M}, {"z2", M}, {"apple", N}, {"a1", M}},
       {{"apple", N}, {"a1", M}, {"zebra", N}, {"z1", M}, {"z2", M}}},
      {"other kinds sort among themselves by text",
       {{"Zed.tag", A}, {"middle", C}, {"x", N}, {"alpha", C}},
       {{"x", N}, {"alpha", C}, {"middle", C}, {"Zed.tag", A}}},
      {"equal keys keep their order",
       {{"same", N}, {"SAME", N}, {"Same", N}, {"a", N}},
       {{"a", N}, {"same", N}, {"SAME", N}, {"Same", N}}},
      {"a prefix comes first", {{"moonlight", N}, {"moon", N}}, {{"moon", N}, {"moonlight", N}}},
      {"bytes above 127 compare unsigned", {{"\x82tude", N}, {"zone", N}}, {{"zone", N}, {"\x82tude", N}}},
      {"texts alike in their first seven or fifteen bytes sort by the rest",
       {{"Seven b Zulu", N},
        {"seven B alpha", N},
        {"SEVEN b", N},
        {"Seven b \x82", N},
        {"fifteen bytes a b", N},
        {"FIFTEEN BYTES A A", N},
        {"Fifteen bytes a", N}},
       {{"Fifteen bytes a", N},
        {"FIFTEEN BYTES A A", N},
        {"fifteen bytes a b", N},
        {"SEVEN b", N},
        {"seven B alpha", N},
        {"Seven b Zulu", N},
        {"Seven b \x82", N}}},
      {"a zero byte after a shorter text's end",
       {{std::string_view("abc\0", 4), N}, {"abc", N}, {std::string_view("abc\0\0\0\0\0\0\0\0\0\0\0\0\0x\0", 18), N}},
       {{"abc", N}, {std::string_view("abc\0", 4), N}, {std::string_view("abc\0\0\0\0\0\0\0\0\0\0\0\0\0x\0", 18), N}}},
      {"Merge entries at the top stay there", {{"orphan", M}, {"b", N}, {"a", N}}, {{"orphan", M}, {"a", N}, {"b", N}}},
      {"a single group is left alone", {{"only", C}, {"o1", M}}, {{"only", C}, {"o1", M}}},
      {"an empty list", {}, {}},
  };
  for (const SortCase& c : cases) {
    TaglineList list = ListOf(c.before);
    SortGroups(list);
    // A wrong count ends the test here, because the loop below indexes list.entries by the length
    // of c.after.
    ASSERT_EQ(list.count(), c.after.size()) << c.name;
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(list.entries[i].text, c.after[i].text) << c.name << ", entry " << i + 1;
      EXPECT_EQ(list.entries[i].kind, c.after[i].kind) << c.name << ", entry " << i + 1;
    }
  }
}

// Lists with many equal keys told apart by their case, and groups of all sizes;
// every text begins with `common`.
TaglineList RandomList(std::mt19937& random, int size, std::string_view common) {
  // At most three letters, a to c in either case, follow the common text. Without case that leaves
  // 1 + 3 + 9 + 27 = 40 texts, so longer lists repeat keys often.
  std::uniform_int_distribution<int> kindDraw(0, 9), lengthDraw(0, 3), letterDraw(0, 5);
  TaglineList list;
  for (int i = 0; i < size; ++i) {
    int k = kindDraw(random);
    // Draws 0 to 4 give N, 5 and 6 give M, 7 gives C, 8 and 9 give A. A list whose first draw is M
    // starts with entries that belong to no group.
    TaglineKind kind = k < 5 ? N : k < 7 ? M : k < 8 ? C : A;
    std::string text(common);
    int length = lengthDraw(random);
    for (int j = 0; j < length; ++j) {
      int letter = letterDraw(random);
      // Draws 1 and 4 give 'b' and 'B': equal in the key, different in the comparison.
      text += static_cast<char>(letter < 3 ? 'a' + letter : 'A' + letter - 3);
    }
    list.Add(text, kind);
  }
  return list;
}

TEST(SortGroups, SameOrderAsTheBubblePasses) {
  std::mt19937 random(1994);
  for (int trial = 0; trial < 400; ++trial) {
    int size = trial % 60;
    // Texts that differ within the first bytes, and texts alike in the first seven or fifteen.
    static constexpr const char* kCommon[] = {"", "Common ", "fifteen letters"};
    // As 60 is a multiple of 3, size and common text go together: sizes 0, 3, 6 get the empty one,
    // sizes 1, 4, 7 the seven-byte one.
    TaglineList fast = RandomList(random, size, kCommon[trial % 3]);
    // Copied before either sort runs, since the order of equal keys depends on the order both
    // start from.
    TaglineList slow = fast;
    SortGroups(fast);
    bench::BubbleSortTaglines(slow);
    ASSERT_EQ(fast.count(), slow.count());
    for (std::size_t i = 0; i < fast.count(); ++i) {
      ASSERT_EQ(fast.entries[i].text, slow.entries[i].text) << "trial " << trial << ", entry " << i + 1;
      ASSERT_EQ(fast.entries[i].kind, slow.entries[i].kind) << "trial " << trial << ", entry " << i + 1;
    }
  }
}

}  // namespace
}  // namespace wrf
