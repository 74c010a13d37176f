// The split in parts gives the list, comment lines, duplicates and groups of the split line by line, wherever the parts
// are cut.
#include "steps/taglines_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/charset.h"

namespace wrf {
namespace {

// Runs one text through SplitTaglines and through SplitInParts and compares the results as lists
// of strings. SplitBothWays gives each run its own memory, ranges and load, and Describe turns
// what came out into strings. The cases differ in where the parts begin, so a cut can fall in a
// line, between CR and LF, in a group or past the end. Two further tests lower the heap:
// SplitInParts must then leave its load empty, and SplitTaglines must give the beginning of the
// list.
constexpr std::uint64_t kPlentyOfHeap = std::uint64_t{1} << 32;

// Everything a split gives, as strings: entries "N:text", comment lines
// "position:text", the groups "begin-end", the duplicates flag and the error.
std::vector<std::string> Describe(const TaglinesLoad& load, const std::vector<FileRange>& ranges) {
  std::vector<std::string> out;
  // The kind's number picks its letter, so `NACM?` must stay in the order of the enumerators: kind
  // 0, Normal, gives N and kind 3 gives M.
  for (const Tagline& entry : load.list.entries)
    out.push_back(std::string(1, "NACM?"[static_cast<int>(entry.kind)]) + ":" + std::string(entry.text));
  for (const CommentLine& comment : load.list.comments)
    out.push_back(std::to_string(comment.position) + ":" + std::string(comment.text));
  for (const FileRange& range : ranges) out.push_back(std::to_string(range.begin) + "-" + std::to_string(range.end));
  out.push_back(load.duplicatesFound ? "duplicates" : "no duplicates");
  out.push_back("error " + std::to_string(load.loadError));
  return out;
}

struct Split {
  std::vector<std::string> lineByLine;
  std::vector<std::string> inParts;
  bool splitInParts = false;
};

// The text split line by line (it is too small for parts) and in parts beginning at `starts`, with or without the
// groups.
Split SplitBothWays(const std::string& text, const std::vector<std::size_t>& starts, bool withGroups,
                    Charset charset = Charset::kCp437, const StandIns& standIns = StandIns{}) {
  Split split;
  {
    FakeMemory memory(kPlentyOfHeap);
    std::vector<FileRange> ranges;
    const EntryGroups groups{ranges};
    split.lineByLine = Describe(
        SplitTaglines(files::FileBytes(text), memory, charset, standIns, withGroups ? &groups : nullptr), ranges);
  }
  FakeMemory memory(kPlentyOfHeap);
  std::vector<FileRange> ranges;
  const EntryGroups groups{ranges};
  TaglinesLoad load;
  // The load must hold the bytes before the split: SplitInParts works on the view it is given
  // here, and the line starts it stores are offsets into that view.
  const std::string_view held = load.list.HoldFileBytes(files::FileBytes(text));
  split.splitInParts = SplitInParts(held, starts, memory, charset, standIns, withGroups ? &groups : nullptr, load);
  split.inParts = Describe(load, ranges);
  return split;
}

std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string out;
  for (const std::string& line : lines) out += line + end;
  return out;
}

// Where `piece` begins in `text`: a part start just there.
std::size_t At(const std::string& text, const std::string& piece) { return text.find(piece); }

TEST(SplitInParts, GivesWhatTheSplitLineByLineGives) {
  // Four entries are kept: Alpha, Beta, the Merge line and Gamma. The other three lines repeat a
  // text from an earlier part.
  const std::string dropped = Lines({"Alpha", "Beta", "[MERGE] of beta", "Alpha", "Gamma", "Beta", "Alpha"});
  const std::string merges = Lines(
      {"First", "[MERGE] one", "; a note", "[merge] two", "Second", "[ALTLIST] x.tag", "[MERGE] not first's", "Third"});
  const std::string crLf = Lines({"one", "two", "three"});
  const std::string mixedEnds = "lf\ncr\rcrlf\r\n\r\n\n;note\rlast";
  // If the `kept` after the Ctrl-Z were read, it would repeat the first line and set the
  // duplicates flag, so the flag would show a later part that was not emptied.
  const std::string ctrlZ = Lines({"kept", "also kept"}) + "\x1A" + Lines({"after", "kept"});
  // Cut at 255, the first two lines are both 255 times x, so the second is dropped. Start 301 is
  // the LF of the first line's CR LF and moves on to 302.
  const std::string longLine = std::string(300, 'x') + "\r\n" + std::string(255, 'x') + "yz\r\nshort\r\n";
  const std::string sorts = Lines({"", ";c1", "[unclosed", "<COOKIE>same", "<cookie>same", "same", "same",
                                   "[COMMENT]-- heading --", "[MERGE] after a heading", "[NOSUCHTAG]plain", "plain"});
  // Each line takes 17 bytes. A part start of 170 is where the eleventh line begins and stays; 171
  // moves on to 187 and 400 to 408. One line of the forty is kept, and as equal texts have equal
  // hashes, one table tests them all.
  const std::string oneText = Lines(std::vector<std::string>(40, "again and again"));
  struct Case {
    const char* name;
    std::string text;
    // Starts need not rise or lie within the text. In `one`, `two`, `three` the starts 0, 6, 1 cut
    // at 10, and the third part begins there too because CutParts does not go back; a start of 100
    // becomes the size, 17.
    std::vector<std::size_t> starts;
  };
  const std::vector<Case> cases = {
      {"duplicates across the cuts, the first kept",
       dropped,
       {0, At(dropped, "[MERGE]"), At(dropped, "Alpha\r\nGamma"), At(dropped, "Beta\r\nAlpha")}},
      {"a Merge line right after a cut", merges, {0, At(merges, "[MERGE] one"), At(merges, "[merge] two")}},
      {"a group that a comment line and a cut run through", merges, {0, At(merges, "; a note")}},
      {"an AltList entry ends the group, across a cut", merges, {0, At(merges, "[MERGE] not")}},
      {"a cut between CR and LF", crLf, {0, At(crLf, "\ntwo"), At(crLf, "\nthree")}},
      {"a cut inside a line", crLf, {0, At(crLf, "wo"), 1}},
      {"LF, CR, CR LF and empty lines",
       mixedEnds,
       {0, At(mixedEnds, "cr\r"), At(mixedEnds, "\ncrlf"), At(mixedEnds, "\r\n\r\n") + 1, At(mixedEnds, "last")}},
      {"a last line without its end", mixedEnds, {0, mixedEnds.size() - 1}},
      {"Ctrl-Z in a middle part ends the file",
       ctrlZ,
       {0, At(ctrlZ, "also"), At(ctrlZ, "after"), At(ctrlZ, "kept\r\n")}},
      {"Ctrl-Z in the first part", ctrlZ, {0, At(ctrlZ, "after")}},
      {"long lines cut at 255, alike after the cut", longLine, {0, 301, At(longLine, "short")}},
      {"every sort of line, cut at each",
       sorts,
       {0, 2, At(sorts, "[unc"), At(sorts, "<cookie>"), At(sorts, "same\r\nsame"), At(sorts, "[COMMENT]"),
        At(sorts, "[MERGE]"), At(sorts, "plain")}},
      {"one text forty times", oneText, {0, 17, 170, 171, 400}},
      {"parts past the end and parts without a line", crLf, {0, 0, 2, 2, 100, 200}},
      {"more parts than the tables are made for", oneText, {0, 30, 60, 90, 120, 150, 180, 210}},
  };
  for (const Case& c : cases) {
    for (bool withGroups : {true, false}) {
      const Split split = SplitBothWays(c.text, c.starts, withGroups);
      EXPECT_TRUE(split.splitInParts) << c.name;
      EXPECT_EQ(split.inParts, split.lineByLine) << c.name << (withGroups ? ", with the groups" : "");
    }
  }
}

TEST(SplitInParts, LongUtf8LinesAreCutBetweenCharactersInEveryPart) {
  StandIns standIns;
  const std::string pair = ToInside("\xE2\x80\x94", Charset::kUtf8, standIns);  // an em dash: a stand-in pair
  const std::string across = std::string(254, 'a') + pair + "tail";             // the pair would be cut
  const std::string ending = std::string(253, 'b') + pair + "tail";             // the pair ends at the cut
  // 254 and the pair's two bytes make 256, one over the limit, so the cut goes back to 254; 253
  // and two make 255 and the pair stays. The last line repeats the first once both are cut.
  const std::string text = Lines({across, ending, "x" + pair, across});
  const Split split = SplitBothWays(text, {0, At(text, "bbb"), At(text, "x")}, true, Charset::kUtf8, standIns);
  EXPECT_EQ(split.inParts, split.lineByLine);
  ASSERT_GE(split.inParts.size(), 3u);
  EXPECT_EQ(split.inParts[0], "N:" + std::string(254, 'a'));
  EXPECT_EQ(split.inParts[1], "N:" + std::string(253, 'b') + pair);
}

TEST(SplitInParts, FewerThanTwoPartsOrTooLittleMemoryLeaveTheLoadAsItWas) {
  const std::string text = Lines({"one", "two", "; note", "one"});
  struct Case {
    const char* name;
    std::vector<std::size_t> starts;
    // The extra 200 bytes must cover what TakeLineMemory asks for four lines and one comment line,
    // but not the tables Run asks for after ClassifyLines. The load is filled by then, so
    // SplitInParts has to empty it. A larger Tagline or NormalAt may call for another number.
    std::uint64_t heap;
    bool split;
  };
  const std::vector<Case> cases = {
      {"no parts", {}, kPlentyOfHeap, false},
      {"one part", {0}, kPlentyOfHeap, false},
      {"no memory for the lines", {0, 5}, kLoadHeapReserve, false},
      {"memory for the lines but not for the tables", {0, 5}, kLoadHeapReserve + 200, false},
      {"memory for all of it", {0, 5}, kPlentyOfHeap, true},
  };
  for (const Case& c : cases) {
    FakeMemory memory(c.heap);
    std::vector<FileRange> ranges;
    const EntryGroups groups{ranges};
    TaglinesLoad load;
    const std::string_view held = load.list.HoldFileBytes(files::FileBytes(text));
    EXPECT_EQ(SplitInParts(held, c.starts, memory, Charset::kCp437, StandIns{}, &groups, load), c.split) << c.name;
    // The second `one` is dropped, which leaves two entries, each a group of its own, and one
    // comment line.
    EXPECT_EQ(load.list.count(), c.split ? 2u : 0u) << c.name;
    EXPECT_EQ(load.list.commentCount(), c.split ? 1u : 0u) << c.name;
    EXPECT_EQ(load.duplicatesFound, c.split) << c.name;
    EXPECT_EQ(ranges.size(), c.split ? 2u : 0u) << c.name;
  }
}

TEST(SplitTaglines, ABigFileThatMemoryCannotHoldStopsWhereItRanOutLineByLine) {
  std::string text;
  for (int i = 0; i < 60000; ++i) text += "Tagline number " + std::to_string(i) + "\r\n";
  ASSERT_GT(text.size(), kPartsMinimumBytes);
  FakeMemory plenty(kPlentyOfHeap);
  const TaglinesLoad whole = SplitTaglines(files::FileBytes(text), plenty, Charset::kCp437, StandIns{});
  struct Case {
    const char* name;
    std::uint64_t heap, shrinkPerQuestion;
  };
  // The split in parts asks for all the lines at once: NormalAt and the two state bytes alone take
  // 10 bytes a line, 600000 in all, and with a Tagline for each line the megabyte is exceeded. The
  // split line by line then takes over and stops with a part of the list.
  const std::vector<Case> cases = {
      {"a megabyte: the duplicate tables would fit, the lines not", kLoadHeapReserve + (1 << 20), 0},
      {"enough for the first growths of the list, then less with every question", kLoadHeapReserve + 100000, 20000},
  };
  for (const Case& c : cases) {
    FakeMemory memory(c.heap);
    memory.ShrinkEachCall(c.shrinkPerQuestion);
    const TaglinesLoad partial = SplitTaglines(files::FileBytes(text), memory, Charset::kCp437, StandIns{});
    EXPECT_EQ(partial.loadError, kLoadOutOfMemory) << c.name;
    ASSERT_GT(partial.list.count(), 0u) << c.name;
    ASSERT_LT(partial.list.count(), whole.list.count()) << c.name;
    for (std::size_t i = 0; i < partial.list.count(); ++i) {
      EXPECT_EQ(partial.list.entries[i].text, whole.list.entries[i].text) << c.name << ", entry " << i;
      EXPECT_EQ(partial.list.entries[i].kind, whole.list.entries[i].kind) << c.name << ", entry " << i;
    }
  }
}

}  // namespace
}  // namespace wrf
