// What typing in the selector matches: words in any order, case aside over code page 437, stand-in pairs exactly.
#include "selector/narrow_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrf {
namespace {

bool HoldsAll(std::string_view text, std::string_view filter) {
  for (const std::string& word : FilterWords(filter))
    if (!WordFinder(word).In(text)) return false;
  return true;
}

TEST(NarrowMatch, TextsHoldingEveryWord) {
  struct Case {
    const char* name;
    std::string filter;
    std::string text;
    bool holds;
  } cases[] = {
      {"one word", "wren", "The wren sings at dawn", true},
      {"capitals typed, small letters stored", "WREN", "the wren", true},
      {"small typed, capitals stored", "wren", "THE WREN", true},
      {"words in another order", "dawn wren", "The wren sings at dawn", true},
      {"one word missing", "wren dusk", "The wren sings at dawn", false},
      {"a word inside another", "ren", "wrens", true},
      {"blanks between and around", "  wren    dawn ", "wren at dawn", true},
      {"a longer word than the text", "wrenfold", "wren", false},
      {"E acute: the capital typed, the small letter stored", "caf\x90", "Le caf\x82 noir", true},
      {"A umlaut: small and capital are one letter", "\x84",
       "\x8E"
       "rger",
       true},
      {"C cedilla: a word the text lacks",
       "\x80"
       "a",
       "gar\x87"
       "on",
       false},
      {"C cedilla: small typed, capital stored", "\x87on", "GAR\x80ON", true},
      {"N tilde",
       "ma\xA4"
       "ana",
       "MA\xA5"
       "ANA",
       true},
      {"Greek capital sigma and small sigma", "\xE4", "\xE5", true},
      {"an accent is not its base letter", "a", "\x85 \x83", false},
      {"words may stand side by side", "x y", "xy", true},
      {"a stand-in pair is compared exactly", "\x01\x8E", "\x01\x84", false},
      {"the same pair", "\x01\x8E", "ab\x01\x8E", true},
      {"no match starts inside a pair", "\x84", "\x01\x84", false},
      {"a letter after a pair", "\x84", "\x01\x84\x8E", true},
      {"the first byte repeats before the match", "aab", "aaab", true},
      {"the match ends the text", "end", "the end", true},
      {"only the start of the word at the end", "endx", "the end", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HoldsAll(c.text, c.filter), c.holds) << c.name;
}

// Many bytes at a time, then the last starts again in a chunk of their own:
// a match at every place of texts around and past a chunk's length, and a
// near miss, found or not found alike. Words of one, two and three bytes, and
// one of the code page's letters, whose stand-in pairs are looked at too.
TEST(NarrowMatch, EveryPlaceOfALongText) {
  struct Case {
    const char* name;
    std::string word;    // folded, as the filter makes it
    std::string stored;  // the word as the text holds it
    std::string nearMiss;
  } cases[] = {
      {"one byte", "q", "Q", "y"},
      {"two bytes", "qz", "Qz", "qy"},
      {"three bytes", "qzv", "QZv", "qzw"},
      {"a letter of the code page", "\x84q", "\x8EQ", "\x84y"},
  };
  for (const Case& c : cases) {
    for (std::size_t length = c.word.size(); length <= 90; ++length) {
      for (std::size_t at = 0; at + c.word.size() <= length; ++at) {
        std::string text(length, 'x');
        text.replace(at, c.stored.size(), c.stored);
        EXPECT_TRUE(WordFinder(c.word).In(text)) << c.name << ": " << length << " at " << at;
        EXPECT_FALSE(WordFinder(c.nearMiss).In(text)) << c.name << ": " << length << " at " << at;
        if (at > 0 && c.word[0] != 'q') {
          // The same bytes behind a control byte are a stand-in pair: no match starts there.
          text[at - 1] = '\x01';
          EXPECT_FALSE(WordFinder(c.word).In(text)) << c.name << ", after a lead: " << length << " at " << at;
        }
        text.resize(at + c.word.size() - 1);
        EXPECT_FALSE(WordFinder(c.word).In(text)) << c.name << ", cut short: " << length << " at " << at;
      }
    }
  }
}

TEST(NarrowMatch, FoldedBytes) {
  struct Case {
    unsigned char byte, folded;
  } cases[] = {
      {'A', 'a'},   {'Z', 'z'},   {'a', 'a'},   {'@', '@'},   {'[', '['},   {0x80, 0x87}, {0x9A, 0x81},
      {0x90, 0x82}, {0x8E, 0x84}, {0x8F, 0x86}, {0x92, 0x91}, {0x99, 0x94}, {0xA5, 0xA4}, {0xE4, 0xE5},
      {0xE8, 0xED}, {0x83, 0x83}, {0xE1, 0xE1}, {0xCD, 0xCD}, {0x01, 0x01},
  };
  for (const Case& c : cases) EXPECT_EQ(FoldedByte(c.byte), c.folded) << static_cast<int>(c.byte);
}

TEST(NarrowMatch, FilterWords) {
  struct Case {
    const char* filter;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}}, {"   ", {}}, {"Wren", {"wren"}}, {" wren  FOLD ", {"wren", "fold"}}, {"wren wren", {"wren", "wren"}},
  };
  for (const Case& c : cases) EXPECT_EQ(FilterWords(c.filter), c.words) << '"' << c.filter << '"';
}

TEST(NarrowMatch, MatchedBytesMarkEveryOccurrence) {
  struct Case {
    const char* name;
    std::string text;
    std::string filter;
    std::string marks;  // '^' under each byte drawn as a match
  } cases[] = {
      {"both places of one word", "Wren and wren", "wren", "^^^^     ^^^^"},
      {"two words", "fold the wren", "wren fold", "^^^^     ^^^^"},
      {"overlapping places", "aaa", "aa", "^^^"},
      {"no match", "wren", "owl", "    "},
      {"a capital letter of the code page", "\x90t\x82", "\x82", "^ ^"},
  };
  for (const Case& c : cases) {
    MatchedBytes matched = MatchedBytesOf(c.text, FilterWords(c.filter));
    std::string marks;
    for (std::size_t i = 0; i < c.text.size(); ++i) marks += matched[i] ? '^' : ' ';
    EXPECT_EQ(marks, c.marks) << c.name;
    EXPECT_EQ(matched.count(), std::count(c.marks.begin(), c.marks.end(), '^')) << c.name;
  }
}

}  // namespace
}  // namespace wrf
