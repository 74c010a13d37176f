#include "text/inside_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "testing/inside_reference.h"
#include "text/charset.h"
#include "text/utf8.h"

namespace wrf {
namespace {

// On a processor that cannot decode blocks, both entries take the character path, and the tests
// then check that one path twice.
constexpr BlockDecoding kBothPaths[] = {BlockDecoding::kWhereSupported, BlockDecoding::kNever};

const char* PathName(BlockDecoding blocks) {
  return blocks == BlockDecoding::kNever ? "a character at a time" : "blocks where supported";
}

// Takes the text by value because decoding overwrites it. No value means invalid UTF-8, which
// keeps that apart from an empty result. Mind the order: `blocks` comes before `shifts` here, the
// reverse of DecodeUtf8InPlace.
std::optional<std::string> Decoded(std::string text, std::size_t from, StandIns& standIns,
                                   BlockDecoding blocks = BlockDecoding::kWhereSupported,
                                   LineShifts* shifts = nullptr) {
  std::optional<std::size_t> size = DecodeUtf8InPlace(text, from, standIns, shifts, blocks);
  if (!size) return std::nullopt;
  // The result starts at text[0] even when `from` is not 0, and past its length lie leftovers of
  // the input, so the tail is cut off.
  text.resize(*size);
  return text;
}

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The places where blocks of the fast path begin and end are where a decoder goes wrong.
TEST(DecodeUtf8InPlace, BlockEdgesAndWhatBlocksCannotTake) {
  struct Case {
    const char* name;
    std::string utf8;
  };
  // With 31 bytes in front, the lead of the next character is byte 31, the last of the first
  // block, and its second byte is byte 32, the first of the next.
  const std::string ascii31(31, 'a');
  const Case cases[] = {
      {"empty", ""},
      {"shorter than a block", "caf\xC3\xA9"},
      {"ASCII only, several blocks", Repeated("plain text ", 20)},
      {"a letter across the end of the first block", ascii31 + "\xC3\xA9" + Repeated("xyz", 30)},
      {"letters across the ends of many blocks", Repeated("abcdefghijklmnopqrstuvwxyz01234\xC3\xBC", 12)},
      {"letters only", Repeated("\xC3\xA9\xC3\x9F\xC2\xB0", 40)},
      {"letters of the C2h lead", Repeated("\xC2\xA3"
                                           "5 \xC2\xBD \xC2\xAB"
                                           "d\xC2\xBB ",
                                           15)},
      {"Latin-1 letters the code page lacks", Repeated("\xC3\x80 la \xC2\xA9 mode ", 10)},
      {"a C1 control", Repeated("x\xC2\x85y ", 20)},
      {"three and four bytes among letters", Repeated("caf\xC3\xA9 \xE2\x80\x94 \xE6\x97\xA5 \xF0\x9F\x98\x80 ", 8)},
      {"a long sequence across the end of a block", ascii31 + "\xE2\x82\xAC" + Repeated("t", 40)},
      {"control pictures before letters", Repeated("\x1C\xC3\xA9\x03\xC3\xBC", 20)},
  };
  for (BlockDecoding blocks : kBothPaths) {
    for (const Case& c : cases) {
      // Fresh tables for each case and path: pairs left from an earlier case could change the ones
      // handed out now.
      StandIns expectedTable;
      StandIns table;
      EXPECT_EQ(Decoded(c.utf8, 0, table, blocks), testing::InsideOneCharacterAtATime(c.utf8, expectedTable))
          << c.name << ", " << PathName(blocks);
    }
  }
}

TEST(DecodeUtf8InPlace, InvalidBytesAnywhereAreFound) {
  struct Case {
    const char* name;
    std::string_view bad;
  };
  const Case cases[] = {
      {"a stray continuation byte", "\x80"}, {"a lead without its second byte", "\xC3 "},
      {"an overlong form", "\xC0\xAF"},      {"a lead no sequence begins with", "\xF5\x80\x80\x80"},
      {"a surrogate", "\xED\xA0\x80"},       {"two leads", "\xC3\xC3\xA9"},
  };
  // One piece is 13 bytes, so this is 130 bytes: four whole blocks and two bytes over.
  const std::string good = Repeated("caf\xC3\xA9 na\xC3\xAFve ", 10);
  for (BlockDecoding blocks : kBothPaths) {
    for (const Case& c : cases) {
      // Bytes 31 and 95 are the last of a block, 32 is the first of one, and good.size() appends.
      // As 95 = 7 * 13 + 4, that insertion splits an accented letter: C3 80 A9 then reads as a
      // valid letter followed by a stray A9, which must still be refused.
      for (std::size_t at : {std::size_t{0}, std::size_t{31}, std::size_t{32}, std::size_t{95}, good.size()}) {
        std::string text = good.substr(0, at) + std::string(c.bad) + good.substr(at);
        StandIns table;
        EXPECT_EQ(Decoded(text, 0, table, blocks), std::nullopt) << c.name << " at " << at << ", " << PathName(blocks);
      }
    }
    // Cut short by the end of the text.
    StandIns table;
    EXPECT_EQ(Decoded(good + "\xE2\x80", 0, table, blocks), std::nullopt) << PathName(blocks);
    // A lead closing a block, a block of ASCII where its second byte should be,
    // and a stray second byte opening the block after that.
    const std::string strayAfterAscii =
        std::string(31, 'a') + "\xC3" + std::string(32, 'b') + "\xA9" + Repeated("c", 40);
    // The lead is byte 31, the ASCII fills bytes 32 to 63 and the stray byte is 64. A decoder that
    // carried the open lead over the ASCII block would join the two into a letter and accept the
    // text.
    EXPECT_EQ(Decoded(strayAfterAscii, 0, table, blocks), std::nullopt) << PathName(blocks);
  }
}

// Random texts of every kind of piece, against the plain decoding, from the
// start and after a byte-order mark.
TEST(DecodeUtf8InPlace, RandomTextsDecodeAsOneCharacterAtATime) {
  const std::vector<std::string_view> pieces = {
      "a",        "Tag ",     "\r\n",     "0123456789", "\xC3\xA9",         "\xC3\xBC",     "\xC3\x9F",
      "\xC2\xB0", "\xC2\xAB", "\xC3\x80", "\xC2\xA9",   "\xE2\x80\x94",     "\xE2\x82\xAC", "\xE6\x97\xA5",
      "\x03",     "\x1C",     "\xC2\x85", "\xCE\xB1",   "\xF0\x9F\x98\x80", "\xC3\xBF",     "\xC2\xA0"};
  // The fixed seed gives the same texts on every run, so the round number in a failure message is
  // enough to find the text again. Taking remainders instead of using a standard distribution
  // keeps them the same across standard libraries too.
  std::mt19937 random(20261222);
  for (int round = 0; round < 2000; ++round) {
    std::string utf8;
    const int count = static_cast<int>(random() % 120);
    for (int i = 0; i < count; ++i) utf8 += pieces[random() % pieces.size()];
    const std::size_t from = round % 2 == 0 ? 0 : kUtf8ByteOrderMark.size();
    const std::string text = (from == 0 ? std::string() : std::string(kUtf8ByteOrderMark)) + utf8;
    for (BlockDecoding blocks : kBothPaths) {
      StandIns expectedTable;
      StandIns table;
      // The reference gets the text without the mark, so the decoder must leave nothing of the
      // mark in its output.
      ASSERT_EQ(Decoded(text, from, table, blocks), testing::InsideOneCharacterAtATime(utf8, expectedTable))
          << "round " << round << ", " << PathName(blocks);
    }
  }
}

// Where each line of `text` (from `from` on) starts, and its end, in the
// bytes and in the inside text, found a character at a time.
struct LineStart {
  std::size_t raw;
  std::size_t inside;
};
// Needs valid UTF-8, since it advances by the length of each decoded character. For an accented
// letter of the code page, a line feed and "a", it gives {0, 0}, {3, 2} and {4, 3}, that is shifts
// of 0, 1 and 1.
std::vector<LineStart> LineStartsOneCharacterAtATime(std::string_view text, std::size_t from) {
  StandIns table;
  std::vector<LineStart> starts = {{from, 0}};
  std::size_t inside = 0;
  for (std::size_t at = from, length = 0; at < text.size(); at += length) {
    DecodeUtf8At(text, at, &length);
    inside += testing::InsideOneCharacterAtATime(text.substr(at, length), table).size();
    const std::size_t next = at + length;
    // A carriage return before a line feed does not count by itself; the line feed ends that line.
    // So "\r\r\n" ends two lines, and so does "\n\r".
    const bool lineEnd = text[at] == '\n' || (text[at] == '\r' && (next == text.size() || text[next] != '\n'));
    // A line end that closes the text starts no further line; the text's end is added once, after
    // the loop.
    if (lineEnd && next < text.size()) starts.push_back({next, inside});
  }
  starts.push_back({text.size(), inside});
  return starts;
}

// The shift noted for a line start at `inside`: the last one noted at or before it.
std::size_t NotedShift(const LineShifts& shifts, std::size_t inside) {
  // Goes through all notes and keeps the last that fits, which relies on their being in ascending
  // order of `inside`.
  std::size_t shift = 0;
  for (const LineShift& noted : shifts)
    if (noted.inside <= inside) shift = noted.shift;
  return shift;
}

// Line ends at and across the edges of blocks, among letters and ASCII, on
// both paths: every line start's shift must come out of the notes, and only
// changes are noted.
TEST(DecodeUtf8InPlace, NotesTheShiftOfEveryLineStart) {
  // The 31-character piece pushes what follows it towards the edge of a block, and the mixed line
  // ends make carriage return and line feed fall on either side of one.
  const std::vector<std::string_view> pieces = {"a",
                                                "Tag ",
                                                "0123456789abcdef0123456789abcde",
                                                "\r\n",
                                                "\n",
                                                "\r",
                                                "\n\r",
                                                "\r\r\n",
                                                "\xC3\xA9",
                                                "\xC3\xBC",
                                                "\xC2\xB0",
                                                "\xE2\x80\x94",
                                                "\xE6\x97\xA5",
                                                "\xF0\x9F\x98\x80",
                                                "\xC3\x80",
                                                "\xCE\xB1",
                                                "\x1C"};
  std::mt19937 random(20261231);
  for (int round = 0; round < 3000; ++round) {
    std::string utf8;
    const int count = static_cast<int>(random() % 160);
    for (int i = 0; i < count; ++i) utf8 += pieces[random() % pieces.size()];
    const std::size_t from = round % 3 == 0 ? kUtf8ByteOrderMark.size() : 0;
    const std::string text = (from == 0 ? std::string() : std::string(kUtf8ByteOrderMark)) + utf8;
    const std::vector<LineStart> starts = LineStartsOneCharacterAtATime(text, from);
    for (BlockDecoding blocks : kBothPaths) {
      StandIns table, plainTable;
      LineShifts shifts = {{7, 7}};  // what was there before goes
      // Asking for shifts must not change the decoded text.
      ASSERT_EQ(Decoded(text, from, table, blocks, &shifts), Decoded(text, from, plainTable, blocks))
          << "round " << round << ", " << PathName(blocks);
      // Fatal, because front() on an empty vector is undefined.
      ASSERT_FALSE(shifts.empty());
      EXPECT_EQ(shifts.front(), (LineShift{0, from})) << "round " << round << ", " << PathName(blocks);
      for (const LineStart& start : starts)
        ASSERT_EQ(NotedShift(shifts, start.inside), start.raw - start.inside)
            << "round " << round << ", line start at byte " << start.raw << ", " << PathName(blocks);
      for (std::size_t i = 1; i < shifts.size(); ++i) {
        // Strictly greater: a note that repeats the shift before it would be superfluous.
        EXPECT_GT(shifts[i].shift, shifts[i - 1].shift) << "round " << round << ", " << PathName(blocks);
        // The lookup above would not notice a note placed in the middle of a line, as the next
        // line start would still get the right shift. So each note must also match a real line
        // start in both place and shift.
        const bool atALineStart = std::any_of(starts.begin(), starts.end(), [&](const LineStart& start) {
          return start.inside == shifts[i].inside && start.raw - start.inside == shifts[i].shift;
        });
        EXPECT_TRUE(atALineStart) << "round " << round << ", noted at " << shifts[i].inside << ", " << PathName(blocks);
      }
    }
  }
}

}  // namespace
}  // namespace wrf
