// The tagline transforms: fixed results for the plain ones, invariants under seeded draws for the random ones.
#include "steps/transforms.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/text_utils.h"
#include "records/settings.h"
#include "text/charset.h"

namespace wrf {
namespace {

// FlipText of a text that holds no stand-in pair.
std::string Flip(std::string_view text) { return FlipText(text, StandIns{}); }

TEST(Transforms, FixedResults) {
  using Fn = std::string (*)(std::string_view);
  struct Case {
    const char* name;
    Fn transform;
    std::string text, expected;
  };
  // Some plain characters are written as hex escapes because an escape takes in the hex digits
  // that follow it: \xE1 directly before "2" would be read as one number, hence \x32, and likewise
  // \x30 for "0".
  const Case cases[] = {
      {"greek", GreekText, "Hello", "\xD7\xE4\xC0\xC0\x30"},
      {"greek keeps digits and punctuation", GreekText, "b2, z!", "\xE1\x32, Z!"},
      {"flip", Flip, "abc", "cba"},
      {"flip keeps a line-break mark", Flip, "one<>two", "owt<>eno"},
      {"flip keeps two marks in a row", Flip, "a<><>b", "b<><>a"},
      {"remove spaces", RemoveSpaces, " a b  c ", "abc"},
      {"remove vowels, Y included", RemoveVowels, "Every young Owl", "vr ng wl"},
      {"rot13", Rot13Text, "Hello, World! 1994", "Uryyb, Jbeyq! 1994"},
      {"rot13 leaves high bytes", Rot13Text, "\x8e\xe1", "\x8e\xe1"},
      {"capital words", CapitalWords, "hELLO wORLD", "Hello World"},
      {"capital words after two blanks", CapitalWords, "a  b", "A  B"},
      {"capital words after a comma stays lower", CapitalWords, "one,two", "One,two"},
      {"dashes between words", SpacesToDashes, "no way out", "no-way-out"},
      {"dashes keep blank after punctuation", SpacesToDashes, "Yes, sir. Now", "Yes, sir. Now"},
      {"dashes: first blank of a run only", SpacesToDashes, "a   b", "a-  b"},
      {"dashes: leading blank stays", SpacesToDashes, " a b", " a-b"},
      {"squeeze four blanks", SqueezeSpaces, "a    b", "a b"},
      {"squeeze odd runs", SqueezeSpaces, "   a     b ", " a b "},
      {"trim left", TrimLeft, "   x y ", "x y "},
      {"center", CenterText, "  abc  ", std::string(36, ' ') + "abc"},
      {"center cuts 75", CenterText, std::string(80, 'w'), std::string(75, 'w')},
      {"center of blanks", CenterText, "     ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.transform(c.text), c.expected) << c.name;
}

TEST(Transforms, Rot13TwiceGivesTheTextBack) {
  std::string all;
  // push_back stores the zero byte like any other, so the check covers the whole byte range and
  // not only the letters.
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(Rot13Text(Rot13Text(all)), all);
}

TEST(Transforms, XlatUsesTheTable) {
  StandIns standIns;
  XlatTable table = Settings::IdentityTable();
  // The two entries tell a single lookup from a repeated one: 8Eh must give "A" and stop there,
  // though "A" itself maps to "B". The final "a", written as 61h, is not changed here and must
  // stay.
  table['A'] = 'B';
  table[0x8E] = 'A';
  EXPECT_EQ(XlatText("AA\x8e\x61", table, standIns), "BBAa");
}

TEST(Transforms, MixedCaseKeepsLettersAndMixesCase) {
  const std::string text = "the quick brown fox jumps over the lazy dog AGAIN and again";
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    Random random(seed);
    std::string mixed = MixedCaseText(text, random);
    // Comparing lower-case forms ignores the random part and shows that no character was lost or
    // moved.
    EXPECT_EQ(LowerCase(mixed), LowerCase(text)) << "seed " << seed;
    // Both cases must turn up, which takes a text with many letters; a short one could come out in
    // a single case by chance.
    EXPECT_TRUE(std::any_of(mixed.begin(), mixed.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    EXPECT_TRUE(std::any_of(mixed.begin(), mixed.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
    Random again(seed);
    EXPECT_EQ(MixedCaseText(text, again), mixed) << "the same seed gives the same text";
  }
}

TEST(Transforms, PotLuckMovesOnlyUnkeptCharacters) {
  StandIns standIns;
  // "x" can only draw itself, the empty text never enters the loop, and "!!! 123 ..." holds
  // nothing but kept characters. 8Eh and E1h are not in PotLuckKeep and standIns is empty, so they
  // are expected to move as plain characters.
  const std::string texts[] = {"Hello World, 1994 (again)!", "aBcDeF gHiJ", "x", "", "!!! 123 ...",
                               "Tag\x8e\xe1line #1"};
  for (const std::string& text : texts) {
    for (std::uint32_t seed : {7u, 8u}) {
      Random random(seed);
      std::string shuffled = PotLuckText(text, random, standIns);
      ASSERT_EQ(shuffled.size(), text.size()) << text;
      // Undo the move into lower-case places, then the unkept characters must
      // be the upper-cased source characters, each used once.
      std::string before, after;
      for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned char s = static_cast<unsigned char>(shuffled[i]);
        if (PotLuckKeep.Has(c)) {
          EXPECT_EQ(s, c) << text << " keeps position " << i;
          continue;
        }
        bool lowerPlace = c >= 'a' && c <= 'z';
        before.push_back(static_cast<char>(UpperChar(c)));
        // The cast wraps just as the addition in PotLuckText does: E1h + 20h is stored as 01h, and
        // 01h - 20h gives E1h again.
        after.push_back(static_cast<char>(lowerPlace ? static_cast<unsigned char>(s - 0x20) : s));
      }
      // Sorting drops the order but keeps the repeats, so the three "l" of "Hello World" must come
      // back three times.
      std::sort(before.begin(), before.end());
      std::sort(after.begin(), after.end());
      EXPECT_EQ(after, before) << text << " seed " << seed;
    }
  }
}

// A stand-in pair (a character outside code page 437) is one character to the
// transforms that move or map characters.
TEST(Transforms, StandInPairsStayWhole) {
  StandIns standIns;
  // The transforms recognise the pairs through the standIns given to these calls, so the same
  // object has to be passed on below.
  const std::string dash = ToInside("\xE2\x80\x94", Charset::kUtf8, standIns);
  const std::string han = ToInside("\xE6\x97\xA5", Charset::kUtf8, standIns);
  EXPECT_EQ(FlipText("ab" + dash + "c" + han, standIns), han + "c" + dash + "ba");
  XlatTable table = Settings::IdentityTable();
  for (int c = 0; c < 256; ++c) table[c] = 'x';
  EXPECT_EQ(XlatText("a" + dash, table, standIns), "x" + dash);
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    Random random(seed);
    // "abc" takes offsets 0 to 2, the first pair 3 and 4, "def" 5 to 7 and the second pair 8 and
    // 9.
    std::string shuffled = PotLuckText("abc" + dash + "def" + han, random, standIns);
    EXPECT_EQ(shuffled.substr(3, 2), dash) << "seed " << seed;
    EXPECT_EQ(shuffled.substr(8, 2), han) << "seed " << seed;
  }
}

TEST(Transforms, PotLuckKeepsTheCaseOfEachPlace) {
  StandIns standIns;
  Random random(9);
  std::string shuffled = PotLuckText("abcDEF ghIJ", random, standIns);
  // The blank at index 6 is in neither list. The text must hold only letters besides it: a "#"
  // drawn into a lower-case place would become "C" and fail here.
  for (std::size_t i : {0u, 1u, 2u, 7u, 8u}) EXPECT_TRUE(shuffled[i] >= 'a' && shuffled[i] <= 'z') << i;
  for (std::size_t i : {3u, 4u, 5u, 9u, 10u}) EXPECT_TRUE(shuffled[i] >= 'A' && shuffled[i] <= 'Z') << i;
}

TEST(Transforms, PotLuckMovesANonLetterIntoALowerPlaceUpBy20h) {
  StandIns standIns;
  // "a#" has two outcomes: unchanged, or "#" in the lower-case place (23h + 20h
  // is "C") and "a" upper-cased in the other.
  bool sawUnchanged = false, sawSwapped = false;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Random random(seed);
    std::string result = PotLuckText("a#", random, standIns);
    ASSERT_TRUE(result == "a#" || result == "CA") << result;
    (result == "a#" ? sawUnchanged : sawSwapped) = true;
  }
  EXPECT_TRUE(sawUnchanged && sawSwapped);
}

TEST(Transforms, AddGarbageTurnsOneWholeWordIntoGarbage) {
  const std::string text = "one two three four";
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    Random random(seed);
    std::string garbled = AddGarbage(text, random);
    ASSERT_EQ(garbled.size(), text.size());
    // No letter of the text is a garbage character, so the first difference is the first byte of
    // the drawn word.
    std::size_t first = 0;
    while (first < text.size() && garbled[first] == text[first]) ++first;
    ASSERT_LT(first, text.size()) << "seed " << seed << ": something changed";
    std::size_t end = text.find(' ', first);
    if (end == std::string::npos) end = text.size();
    EXPECT_TRUE(first == 0 || text[first - 1] == ' ') << "seed " << seed << ": starts a word";
    for (std::size_t i = first; i < end; ++i) {
      unsigned char g = static_cast<unsigned char>(garbled[i]);
      EXPECT_NE(std::find(GarbageCharacters.begin(), GarbageCharacters.end(), g), GarbageCharacters.end())
          << "seed " << seed << " position " << i;
    }
    EXPECT_EQ(garbled.substr(end), text.substr(end)) << "seed " << seed << ": the rest stays";
  }
}

TEST(Transforms, AddGarbageLeavesTextsWithoutRoom) {
  // The first four are stopped by the count of blanks and garbage, the empty one because 0 >= 0.
  // "!ab" with 1 of 3 and "!ab ?cd" with 3 of 7 get past it and come back because no word
  // qualifies.
  const std::string texts[] = {"", "   ", "!#$ %&", "\xA8?*", "!ab", "!ab ?cd"};
  for (const std::string& text : texts) {
    Random random(5);
    EXPECT_EQ(AddGarbage(text, random), text) << text;
  }
}

TEST(Transforms, NumberedInKeyOrder) {
  StandIns standIns;
  XlatTable table = Settings::IdentityTable();
  // With no entry changed, number 7 would return the text as it is and could not be told from a
  // number that does nothing.
  table['e'] = 'E';
  Random random(11);
  TransformTools tools{table, random, standIns};
  const std::string text = " tHe  <>end, ";
  struct Row {
    int number;
    std::string expected;
  };
  // The expected values come from direct calls, so this checks the numbering and not the
  // transforms. Numbers 4, 9 and 10 draw at random and follow separately; 0 and 18 lie just
  // outside the range.
  const Row rows[] = {
      {1, LowerCase(text)},
      {2, UpperCase(text)},
      {3, GreekText(text)},
      {5, FlipText(text, standIns)},
      {6, RemoveSpaces(text)},
      {7, XlatText(text, table, standIns)},
      {8, RemoveVowels(text)},
      {11, Rot13Text(text)},
      {12, CapitalWords(text)},
      {13, SpacesToDashes(text)},
      {14, SqueezeSpaces(text)},
      {15, PadLeft(text, 75)},
      {16, TrimLeft(text)},
      {17, CenterText(text)},
      {0, text},
      {18, text},
  };
  for (const Row& row : rows) EXPECT_EQ(ApplyTransform(row.number, text, tools), row.expected) << row.number;
  for (int number : {4, 9, 10}) {
    // Two generators with one seed give the direct call and the call by number the same draws;
    // with a shared one, the first call would advance it for the second.
    Random direct(42);
    Random viaTable(42);
    TransformTools seeded{table, viaTable, standIns};
    std::string expected = number == 4   ? MixedCaseText(text, direct)
                           : number == 9 ? PotLuckText(text, direct, standIns)
                                         : AddGarbage(text, direct);
    EXPECT_EQ(ApplyTransform(number, text, seeded), expected) << number;
  }
}

}  // namespace
}  // namespace wrf
