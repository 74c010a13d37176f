// Text lines of a file held in memory: line ends, the Ctrl-Z end, the cut of long lines.
#include "base/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrf {
namespace {

// Collects the lines TextLines yields into owned strings, so that each test can compare a whole
// text with its expected lines. The tests cover the kinds of line end and their mixtures, the
// Ctrl-Z end, the cut of long lines, and long texts with one kind of end.
std::vector<std::string> AllLines(std::string_view text, std::size_t limit = kShortStringMax) {
  TextLines lines(text);
  std::vector<std::string> out;
  for (std::string_view line; lines.Next(line, limit);) out.emplace_back(line);
  return out;
}

TEST(TextLines, EndsCutsAndCtrlZ) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // CR and LF count as one end in that order alone: "a\n\rb" has an empty line between, and in
  // "a\r\r\nb" the second CR pairs with the LF. The literals after \x1A are split because a hex
  // escape would swallow a following "a" or "c". The NUL case gives its length, or the string
  // would stop at the NUL.
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"one end only", "\r\n", {""}},
      {"cr lf", "a\r\nb\r\n", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"cr only", "a\rb\r", {"a", "b"}},
      {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
      {"cr cr lf", "a\r\r\nb", {"a", "", "b"}},
      {"mixed, no final end", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"empty lines kept", "\n\n;x\n", {"", "", ";x"}},
      {"ctrl-z ends the text",
       "a\r\nb\x1A"
       "c\r\nd\r\n",
       {"a", "b"}},
      {"ctrl-z after a line end", "a\r\n\x1A", {"a"}},
      {"ctrl-z first",
       "\x1A"
       "a\r\n",
       {}},
      {"nul is an ordinary byte", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"cr at the very end", "a\r", {"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllLines(c.text), c.lines) << c.name;
}

// The 45 bytes cut from the first line must not come back as a line of their own.
TEST(TextLines, LongLinesAreCutAndTheirRestSkipped) {
  std::string text = std::string(300, 'a') + "\r\n" + std::string(255, 'b') + "\n" + std::string(100000, 'c');
  std::vector<std::string> expected = {std::string(255, 'a'), std::string(255, 'b'), std::string(255, 'c')};
  EXPECT_EQ(AllLines(text), expected);
  EXPECT_EQ(AllLines("abcdef\nxy", 3), (std::vector<std::string>{"abc", "xy"}));
}

TEST(TextLines, ManyLinesWithOnlyOneKindOfEnd) {
  // A long file with only CR or only LF: every line is still found.
  for (char end : {'\r', '\n'}) {
    std::string text;
    for (int i = 0; i < 20000; ++i) (text += std::to_string(i)) += end;
    std::vector<std::string> lines = AllLines(text);
    // ASSERT stops the test here on a wrong count, so that index 19999 below is not read out of
    // range.
    ASSERT_EQ(lines.size(), 20000u);
    EXPECT_EQ(lines[19999], "19999");
  }
}

}  // namespace
}  // namespace wrf
