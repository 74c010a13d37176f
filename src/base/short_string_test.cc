// Cutting and upper-case comparison of byte strings.
#include "base/short_string.h"

#include <gtest/gtest.h>

#include <vector>

namespace wrf {
namespace {

// Checks the byte-string helpers at their edges: cuts at and around the width, UTF-8 sequences
// split by a cut, and letter case at the ends of the ASCII ranges. The first cut gives no width,
// so 300 bytes come down to the default of 255.
TEST(ShortString, CutKeepsLeadingBytes) {
  EXPECT_EQ(CutTo(std::string(300, 'x')).size(), 255u);
  EXPECT_EQ(CutTo("abcdef", 3), "abc");
  EXPECT_EQ(CutTo("ab", 3), "ab");
}

TEST(ShortString, Utf8CutKeepsSequencesWholeAndAlwaysMovesOn) {
  const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC", emoji = "\xF0\x9F\x98\x80";
  struct Case {
    const char* name;
    std::string text;
    std::size_t width;
    std::size_t kept;
  };
  // With "ab" + euro and width 4, the byte before the cut is a continuation and the one before
  // that is the lead. Its three bytes do not fit in two, so 4 - 2 = 2 are kept. With the lead
  // third from the cut the sequence just fits and all 255 stay. The last case has exactly `width`
  // bytes, which must still be examined.
  const std::vector<Case> cases = {
      {"short text", "abc", 5, 3},
      {"ASCII", std::string(10, 'a'), 4, 4},
      {"cut between sequences", "ab" + e + e, 4, 4},
      {"two-byte sequence split", "abc" + e, 4, 3},
      {"three-byte split after one", "ab" + euro, 3, 2},
      {"three-byte split after two", "ab" + euro, 4, 2},
      {"four-byte split after three", "a" + emoji, 4, 1},
      {"four-byte whole", "a" + emoji + "b", 5, 5},
      {"stray continuation bytes", std::string(300, '\x9F'), 255, 255},
      {"lead then a long run of continuation bytes", "\x80\xB8" + std::string(10, 'a') + std::string(250, '\x9F'), 255,
       255},
      {"lead byte just before a run", std::string(253, 'a') + "\xE2" + std::string(10, '\x9F'), 255, 253},
      {"lead byte whose sequence ends at the cut", std::string(252, 'a') + "\xE2" + std::string(10, '\x9F'), 255, 255},
      {"width 0", "abc", 0, 0},
      {"only the bytes before the cut given", "abc" + e.substr(0, 1), 4, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8CutWidth(c.text, c.width), c.kept) << c.name;
}

// The characters next to a-z, "`" and "{", must stay, as must bytes above 127.
TEST(ShortString, UpperCaseTouchesOnlyAsciiLetters) { EXPECT_EQ(UpperCase("abz{`@AZ\x81\xe1"), "ABZ{`@AZ\x81\xe1"); }

TEST(ShortString, LowerCaseTouchesOnlyAsciiLetters) { EXPECT_EQ(LowerCase("ABZ[@az\x8e\x90"), "abz[@az\x8e\x90"); }

// An empty prefix matches even an empty text, and a text shorter than the prefix does not match.
TEST(ShortString, StartsWithUpper) {
  struct Case {
    const char* text;
    const char* prefix;
    bool expected;
  };
  const Case cases[] = {
      {"wrf-abort now", "WRF-ABORT", true}, {"WRF-ABOR", "WRF-ABORT", false},
      {"<cookie>x", "<COOKIE>", true},      {"", "", true},
      {"xWRF-ABORT", "WRF-ABORT", false},
  };
  for (const Case& c : cases) EXPECT_EQ(StartsWithUpper(c.text, c.prefix), c.expected) << c.text << " / " << c.prefix;
}

}  // namespace
}  // namespace wrf
