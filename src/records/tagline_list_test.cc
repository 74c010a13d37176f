// The tagline list's own storage: texts held across copies, moves and edits.
#include "records/tagline_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrf {
namespace {

std::vector<std::string> Texts(const TaglineList& list) {
  std::vector<std::string> out;
  for (const Tagline& entry : list.entries) out.emplace_back(entry.text);
  for (const CommentLine& comment : list.comments) out.emplace_back(comment.text);
  return out;
}

// A list whose texts view its held file bytes and its own kept storage.
TaglineList FilledList() {
  TaglineList list;
  // Small enough for a string's inner buffer, which moves with the string.
  std::string_view bytes = list.HoldFileBytes(files::FileBytes(std::string("short\nfile")));
  list.entries.push_back({bytes.substr(0, 5), TaglineKind::kNormal});
  list.comments.push_back({bytes.substr(6), 2});
  list.Add(std::string(40000, 'k'), TaglineKind::kMerge);  // larger than one storage chunk
  list.Add("typed", TaglineKind::kNormal);
  return list;
}

const std::vector<std::string> kFilled = {"short", std::string(40000, 'k'), "typed", "file"};

TEST(TaglineList, TextsSurviveCopiesAndMoves) {
  TaglineList copy;
  {
    TaglineList original = FilledList();
    copy = original;
    original.SetText(1, "changed");
    EXPECT_EQ(Texts(copy), kFilled) << "a copy does not see the original's edits";
  }
  EXPECT_EQ(Texts(copy), kFilled) << "a copy outlives its original";
  {
    TaglineList moved = std::move(copy);
    EXPECT_EQ(Texts(moved), kFilled);
    // NOLINTNEXTLINE(bugprone-use-after-move): a moved-from list must still take entries
    copy.Add("after the move", TaglineKind::kNormal);  // into storage of its own, not the moved list's
    EXPECT_EQ(Texts(moved), kFilled);
  }
  EXPECT_EQ(Texts(copy), std::vector<std::string>{"after the move"});
}

TEST(TaglineList, EditsGetStorageOfTheirOwn) {
  TaglineList list = FilledList();
  std::string typed = "a text the user typed";
  list.SetText(1, typed);
  typed.assign(100, 'x');
  for (int i = 0; i < 2000; ++i) list.Add("more " + std::to_string(i), TaglineKind::kNormal);
  EXPECT_EQ(TaglineText(list, 1), "a text the user typed");
  EXPECT_EQ(TaglineText(list, 2), std::string(40000, 'k'));
  EXPECT_EQ(TaglineText(list, list.count()), "more 1999");
  list.SetText(3, "");
  EXPECT_EQ(TaglineText(list, 3), "");
}

}  // namespace
}  // namespace wrf
