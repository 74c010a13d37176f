// Replacing, counting, fields, padding, numbers and the clock's texts.
#include "base/text_utils.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

// Pins down the text helpers mostly through tables of input and expected output, one loop per
// table, with the failing row's name or input printed beside the mismatch. The rows concentrate on
// edges: empty search texts, replacements that contain or form what is searched, the 255-byte cut,
// fields that do not exist and numbers just inside and just outside 32 bits. LowerCase and
// UpperCase are covered here too, since the search without regard to case depends on them.
TEST(ReplaceAll, Cases) {
  struct Case {
    const char* name;
    std::string text, find, replacement, expected;
  };
  // In "aab" the hit at 1 leaves "a" and inserts "b"; the "ab" so formed is not searched again.
  // The cut row reaches 250 + 9 = 259 bytes, so only "05-Ma" of the date survives.
  const Case cases[] = {
      {"every occurrence", "a-b-c", "-", "+", "a+b+c"},
      {"case-sensitive", "Tag tag", "tag", "X", "Tag X"},
      {"longer replacement", "@D@ and @D@", "@D@", "05-Mar-94", "05-Mar-94 and 05-Mar-94"},
      {"deleting", "a  b", " ", "", "ab"},
      {"not found", "abc", "x", "y", "abc"},
      {"empty find", "abc", "", "y", "abc"},
      {"replacement holds find", "@NAME@!", "@NAME@", "<@NAME@>", "<@NAME@>!"},
      {"replacement forms find on its left", "aab", "ab", "b", "ab"},
      {"reversed line-break marks", "><><", "><", "<>", "<><>"},
      {"cut to 255", std::string(250, 'x') + "@D@", "@D@", "05-Mar-94", std::string(250, 'x') + "05-Ma"},
      {"huge growth stays bounded", std::string(255, 'a'), "a", "bbbb", std::string(255, 'b')},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.expected) << c.name;
}

TEST(ReplaceAllIgnoringCase, Cases) {
  struct Case {
    const char* name;
    std::string text, find, replacement, expected;
  };
  // The high-byte row holds two bytes above 0x7F that differ; only the exact one is replaced, as
  // case mapping leaves such bytes alone.
  const Case cases[] = {
      {"every spelling", "btw, Btw and BTW", "BTW", "by the way", "by the way, by the way and by the way"},
      {"inside a longer word", "xbtwx", "btw", "-", "x-x"},
      {"rest keeps its case", "Hello bTw World", "BTW", "X", "Hello X World"},
      {"value holds the name in another case", "hi Hi", "HI", "hi", "hi hi"},
      {"high bytes compare exactly", "\x8e\x84", "\x84", "a", "\x8e\x61"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAllIgnoringCase(c.text, c.find, c.replacement), c.expected) << c.name;
}

TEST(CountOccurrences, CountsWhatDeletionsForm) {
  struct Case {
    std::string find, text;
    int expected;
  };
  // "aaa" holds "aa" once: after the deletion a single "a" is left. The empty search text must
  // give 0 rather than loop.
  const Case cases[] = {
      {",", "a,b,c", 2}, {"<>", "<<>>", 2}, {"<>", "a<>b<>c", 2}, {"x", "abc", 0}, {"", "abc", 0}, {"aa", "aaa", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CountOccurrences(c.find, c.text), c.expected) << c.find << " in " << c.text;
}

TEST(NthField, Cases) {
  struct Case {
    std::string text;
    int n;
    std::string expected;
  };
  // Neighbouring delimiters enclose an empty field, which looks the same as a field beyond the
  // end. Field 0 is read as the first one.
  const Case cases[] = {
      {"a,b,c", 1, "a"}, {"a,b,c", 2, "b"}, {"a,b,c", 3, "c"}, {"a,b,c", 4, ""},  {"whole", 1, "whole"},
      {"whole", 2, ""},  {"a,,c", 2, ""},   {",x", 1, ""},     {"a,b,c", 0, "a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NthField(c.text, ',', static_cast<std::uint8_t>(c.n)), c.expected) << c.text << " field " << c.n;
}

TEST(Padding, TrimPadAndCenter) {
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(TrimLeft("   "), "");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadRight("abcdef", 4), "abcd");
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  EXPECT_EQ(PadLeft("abcdef", 4), "abcd") << "the end is cut";
  // An overlong text keeps its beginning even when padding is on the left.
  EXPECT_EQ(PadLeft(std::string(80, 'q'), 75), std::string(75, 'q'));
  EXPECT_EQ(CenterIn("ab", 7), "  ab   ");
  EXPECT_EQ(CenterIn("abcdefgh", 7), "abcdefg");
  // A width above 255 is lowered to 255 before padding.
  EXPECT_EQ(PadRight("x", 300).size(), 255u);
}

TEST(CaseMapping, OnlyAsciiLetters) {
  // "[" follows "Z" directly in ASCII, so it shows a range check that reaches one too far; the two
  // high bytes must pass through both mappings unchanged.
  const std::string mixed = "Ab\x8e\xe1z[";
  EXPECT_EQ(LowerCase(mixed), "ab\x8e\xe1z[");
  EXPECT_EQ(UpperCase(mixed), "AB\x8e\xe1Z[");
}

TEST(OnOffText, KeepsTheTrailingBlank) {
  EXPECT_EQ(OnOffText(true), "ON ");
  EXPECT_EQ(OnOffText(false), "OFF");
}

TEST(Numbers, ReadNumber) {
  struct Case {
    std::string text;
    std::int32_t number;
  };
  // Both limits are tried from each side: 2147483647 is read and 2147483648 gives 0, while
  // "$FFFFFFFF" is -1 and one more gives 0. A blank, a point or a trailing letter makes the whole
  // text 0, not just the part after it.
  const Case cases[] = {
      {"42", 42},
      {"+7", 7},
      {"-13", -13},
      {"$1F", 31},
      {"$ff", 255},
      {"-$10", -16},
      {"$FFFFFFFF", -1},
      {"$100000000", 0},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", 0},
      {"99999999999999999999", 0},
      {"", 0},
      {"+", 0},
      {"$", 0},
      {"12a", 0},
      {" 12", 0},
      {"1.5", 0},
      {"\x01\xff", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadNumber(c.text), c.number) << c.text;
}

TEST(ClockTexts, FormatsOfOneMoment) {
  // Single-digit day, month, hour, minute and second show the leading zeros.
  DateTime morning{.year = 1994, .month = 3, .day = 5, .dayOfWeek = 6, .hour = 9, .minute = 7, .second = 5};
  EXPECT_EQ(TimeText(morning), "09:07");
  EXPECT_EQ(LongTimeText(morning), "09:07:05");
  EXPECT_EQ(DateText(morning), "05-03-94");
  EXPECT_EQ(DateTextWithMonth(morning), "05-Mar-94");
  EXPECT_EQ(YearText(morning), "94");
  EXPECT_EQ(DayName(morning), "Sat");
  EXPECT_EQ(MonthName(morning), "Mar");

  // DayName takes dayOfWeek as given and does not work it out from the date, so 0 gives "Sun"
  // here. The year 2003 shows a leading zero in "03".
  DateTime evening{.year = 2003, .month = 12, .day = 31, .dayOfWeek = 0, .hour = 23, .minute = 59, .second = 0};
  EXPECT_EQ(LongTimeText(evening), "23:59:00");
  EXPECT_EQ(DateTextWithMonth(evening), "31-Dec-03");
  EXPECT_EQ(DayName(evening), "Sun");
}

}  // namespace
}  // namespace wrf
