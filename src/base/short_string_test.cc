// Cutting and upper-case comparison of byte strings.
#include "base/short_string.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

// Tests the cut, the case mapping and the prefix check at their edges: text shorter than the
// limit, bytes next to the letter ranges and bytes above 0x7F.
TEST(ShortString, CutKeepsLeadingBytes) {
  EXPECT_EQ(CutTo(std::string(300, 'x')).size(), 255u);
  EXPECT_EQ(CutTo("abcdef", 3), "abc");
  EXPECT_EQ(CutTo("ab", 3), "ab");
}

TEST(ShortString, UpperCaseTouchesOnlyAsciiLetters) {
  // "{" and "`" lie just outside a-z and "@" just before A-Z, so a range that is off by one would
  // show here.
  EXPECT_EQ(UpperCase("abz{`@AZ\x81\xe1"), "ABZ{`@AZ\x81\xe1");
}

TEST(ShortString, LowerCaseTouchesOnlyAsciiLetters) {
  EXPECT_EQ(LowerCase("ABZ[@az\x8e\x90"), "abz[@az\x8e\x90");
}

TEST(ShortString, StartsWithUpper) {
  struct Case { const char* text; const char* prefix; bool expected; };
  const Case cases[] = {
      {"wrf-abort now", "WRF-ABORT", true},
      {"WRF-ABOR", "WRF-ABORT", false},
      {"<cookie>x", "<COOKIE>", true},
      {"", "", true},
      {"xWRF-ABORT", "WRF-ABORT", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StartsWithUpper(c.text, c.prefix), c.expected) << c.text << " / " << c.prefix;
}

}  // namespace
}  // namespace wrf
