// Loading, querying and writing back taglines files, with their notices, questions and failures.
#include "steps/taglines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "testing/fake_ui.h"
#include "testing/file_faults.h"
#include "testing/line_by_line_loader.h"
#include "testing/temp_dir.h"
#include "text/charset.h"

namespace wrf {
namespace {

using testing::FakeUi;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Writes small and very large files into a temporary directory, loads them with ReadTaglines, and
// compares entries and comment lines as strings such as `N:text` and `3:;note`. Load keeps the
// list, the run state and the fake screen together, so that WriteTaglines and OfferDuplicateFix
// can go on from what a read left behind; LoadFile serves tests that just read. FakeMemory sets
// how much heap a load sees, FileFault and DeniedAccess make file operations fail, and FakeUi
// records notices, sounds, questions and prompts for the checks after the call.
constexpr std::uint64_t kPlentyOfHeap = 1 << 30;

// "N:text", "A:text", "C:text", "M:text" per entry; "position:text" per comment line.
std::vector<std::string> DescribeEntries(const TaglineList& list) {
  std::vector<std::string> out;
  for (const Tagline& entry : list.entries)
    out.push_back(std::string(1, testing::KindLetter(static_cast<int>(entry.kind))) + ":" + std::string(entry.text));
  return out;
}

std::vector<std::string> DescribeComments(const TaglineList& list) {
  std::vector<std::string> out;
  for (const CommentLine& comment : list.comments)
    out.push_back(std::to_string(comment.position) + ":" + std::string(comment.text));
  return out;
}

// A list with its run state and screen, as the write-back and the duplicate question use them.
struct Loaded {
  // The order of the fields counts: tests that choose a quiet screen fill the struct by position,
  // as in `Loaded{{}, {}, FakeUi(true)}`.
  TaglineList list;
  RunState state;
  FakeUi ui;
};

void Load(Loaded& loaded, std::string_view name) {
  FakeMemory memory(kPlentyOfHeap);
  // The characters outside the code page go into the table of the run state, since WriteTaglines
  // takes that state to turn them back.
  TaglinesLoad load = ReadTaglines(name, loaded.ui, memory, loaded.state.standIns);
  EXPECT_EQ(load.loadError, 0) << name;
  loaded.list = std::move(load.list);
  loaded.state.duplicatesFound = load.duplicatesFound;
  // WriteTaglines checks the file against this stamp. Left out, a change made by another program
  // after the load would go unnoticed and be overwritten.
  loaded.state.taglinesStamp = load.stamp;
}

TaglinesLoad LoadFile(std::string_view name, std::uint64_t heap = kPlentyOfHeap) {
  FakeUi ui;
  FakeMemory memory(heap);
  StandIns standIns;
  return ReadTaglines(name, ui, memory, standIns);
}

std::string Lines(const std::vector<std::string_view>& lines, std::string_view end = "\r\n") {
  std::string out;
  for (std::string_view line : lines) (out += line) += end;
  return out;
}

std::string Numbered(std::string_view prefix, int n, std::string_view end = "\r\n") {
  std::string out;
  for (int i = 1; i <= n; ++i) ((out += prefix) += std::to_string(i)) += end;
  return out;
}

// Four entries and two comment lines, as the empty line counts as one, at position 3. `[merge]` is
// in lower case, so the file written back differs in that tag alone.
const std::string kSixLines =
    Lines({"; my quips", "Half a loaf is still carbohydrates.", "", "[COMMENT]-- kitchen wisdom --",
           "[merge] and the crust is a bonus", "Never trust a cat near an open keyboard."});

TEST(ReadTaglines, ClassifiesEveryLine) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> entries;
    // A position counts the comment lines and kept entries before it, plus one; a dropped line
    // takes no number. In `[oops no close`, `;c`, `tagline` the comment is therefore at 1, not 2.
    std::vector<std::string> comments;
    bool duplicates = false;
  };
  // The length has to be given: without it the string would end at the NUL after `tab`, three
  // bytes instead of 17.
  const std::string nulLine("tab\0and\x01 bytes \xFF\x8D", 17);
  // Lines are cut before they are compared: 255 times d followed by 1 or by 2 is the same text
  // twice. Of an overlong tag 20 characters go, the bracket and the letters A to S, and
  // `TUVWXYZ]rest` stays. An entry with `<COOKIE>` is not tested itself, yet a plain line after it
  // is tested against it, so `<cookie>Echo` and then `Echo` give one entry.
  const std::vector<Case> cases = {
      {"six lines",
       kSixLines,
       {"N:Half a loaf is still carbohydrates.", "C:-- kitchen wisdom --", "M: and the crust is a bonus",
        "N:Never trust a cat near an open keyboard."},
       {"1:; my quips", "3:"}},
      {"comments only", Lines({"; one", "", ";two"}), {}, {"1:; one", "2:", "3:;two"}},
      {"bracket without close is dropped and not counted",
       Lines({"[oops no close", ";c", "tagline"}),
       {"N:tagline"},
       {"1:;c"}},
      {"cookie prefix in any case skips the duplicate test",
       Lines({"Same old song.", "<CoOkIe>Same old song.", "<COOKIE><>two lines"}),
       {"N:Same old song.", "N:Same old song.", "N:<>two lines"},
       {}},
      {"a cookie prefix alone is an empty tagline; a broken one is text",
       Lines({"<COOKIE>", "<COOKIE", "<COOKIE"}),
       {"N:", "N:<COOKIE"},
       {},
       true},
      {"a later plain repeat of a cookie text is a duplicate", Lines({"<cookie>Echo", "Echo"}), {"N:Echo"}, {}, true},
      {"exact repeat dropped, case difference kept",
       Lines({"Ducks quack.", "ducks quack.", "Ducks quack.", "Ducks quack. "}),
       {"N:Ducks quack.", "N:ducks quack.", "N:Ducks quack. "},
       {},
       true},
      {"tagged texts are not tested for repeats",
       Lines({"[COMMENT]x", "[COMMENT]x", "x", "[ALTLIST]x"}),
       {"C:x", "C:x", "N:x", "A:x"},
       {}},
      {"an unknown tag's text is a Normal text that later repeats match",
       Lines({"[joke]Knock knock", "Knock knock"}),
       {"N:Knock knock"},
       {},
       true},
      {"tag over 20 characters: only 20 removed", Lines({"[ABCDEFGHIJKLMNOPQRSTUVWXYZ]rest"}), {"N:TUVWXYZ]rest"}, {}},
      {"unknown tag is dropped, entry is Normal", Lines({"[joke] text"}), {"N: text"}, {}},
      {"leading blanks after a tag stay", Lines({"[ALTLIST]  OTHER.TAG"}), {"A:  OTHER.TAG"}, {}},
      {"nul and binary bytes", nulLine + "\r\n", {"N:" + nulLine}, {}},
      {"300-byte line cut to 255",
       std::string(300, 'a') + "\r\nnext\r\n",
       {"N:" + std::string(255, 'a'), "N:next"},
       {}},
      {"lines equal in their first 255 bytes are duplicates",
       std::string(255, 'd') + "1\r\n" + std::string(255, 'd') + "2\r\n",
       {"N:" + std::string(255, 'd')},
       {},
       true},
      {"100000-byte line cut to 255",
       std::string(100000, 'b') + "\nnext",
       {"N:" + std::string(255, 'b'), "N:next"},
       {}},
      {"cr only", "one\rtwo\r;three\r", {"N:one", "N:two"}, {"3:;three"}},
      {"mixed ends", "one\r\ntwo\n;three\rfour", {"N:one", "N:two", "N:four"}, {"3:;three"}},
      {"ctrl-z ends the file",
       "one\r\ntwo\x1A"
       "three\r\n",
       {"N:one", "N:two"},
       {}},
      {"no final line end", "only line", {"N:only line"}, {}},
      {"empty file", "", {}, {}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "in.tag", c.bytes);
    // The name has no directory, so the tests rely on TempDir to make its directory the current
    // one.
    TaglinesLoad load = LoadFile("in.tag");
    EXPECT_EQ(load.loadError, 0) << c.name;
    EXPECT_EQ(load.errorText, "") << c.name;
    EXPECT_EQ(DescribeEntries(load.list), c.entries) << c.name;
    EXPECT_EQ(DescribeComments(load.list), c.comments) << c.name;
    EXPECT_EQ(load.duplicatesFound, c.duplicates) << c.name;
  }
}

// The whole-file loader gives what the line-by-line loader it replaced gave, file for file.
TEST(ReadTaglines, LoadsWhatTheLineByLineLoaderLoaded) {
  std::string manyDuplicates;
  // 700 different texts in 5000 lines: 4300 are dropped.
  for (int i = 0; i < 5000; ++i) manyDuplicates += "line " + std::to_string(i % 700) + "\n";
  std::string cookies;
  // All 3000 stay, although there are just 50 different texts, because the cookie prefix skips the
  // duplicate test.
  for (int i = 0; i < 3000; ++i) cookies += "<cookie>quote " + std::to_string(i % 50) + "<>second line\r\n";
  // Over a megabyte, which is split in parts at once: every 50th line a comment,
  // every 7th a Merge line, every 11th a repeat of one far before it, both line ends.
  std::string big;
  for (int i = 0; i < 60000; ++i) {
    if (i % 50 == 49)
      big += "; section " + std::to_string(i);
    else if (i % 7 == 6)
      big += "[MERGE] and more about " + std::to_string(i);
    else
      big += "Tagline number " + std::to_string(i % 11 == 10 ? i / 3 : i);
    big += i % 3 == 0 ? "\n" : "\r\n";
  }
  const std::vector<std::pair<const char*, std::string>> files = {
      {"cr only", Numbered("cr ", 3000, "\r") + ";c\r\r" + Numbered("more ", 10, "\r")},
      {"lf", Numbered("lf ", 3000, "\n")},
      {"mixed", "a\r\nb\nc\rd\n\re\r\r\nf"},
      {"ctrl-z in the middle", Numbered("z ", 100) + "last\x1A" + Numbered("after ", 100)},
      {"ctrl-z at the end", Numbered("z ", 100) + "\x1A"},
      {"long lines", std::string(300, 'x') + "\r\n" + std::string(9000, 'y') + "\n" + std::string(256, 'x') + "\r"},
      {"duplicates", manyDuplicates},
      {"cookies", cookies},
      {"tags", Lines({"[COMMENT]c", "[altlist]B.TAG", "[Merge] m", "[joke]j", "j", "[none", "[]x",
                      "[ABCDEFGHIJKLMNOPQRSTU]y"})},
      {"the six lines", kSixLines},
      {"big", big},
      {"big, with a Ctrl-Z in its middle", big.substr(0, big.size() / 2) + "\x1A" + big.substr(big.size() / 2)},
      {"big, every line a Merge line", Numbered("[MERGE]m", 60000)},
      {"bytes of every value",
       [] {
         std::string all;
         // Each round holds one LF and one CR, so a line runs from byte 14 of one round to byte 9
         // of the next: 252 bytes, under the limit of 255. It comes twice, and the second is a
         // repeat. Ctrl-Z would end the file in the first round, so a `z` takes its place.
         for (int round = 0; round < 3; ++round)
           for (int b = 0; b < 256; ++b) all += static_cast<char>(b == 0x1A ? 'z' : b);
         return all;
       }()},
  };
  TempDir dir;
  for (const auto& [name, bytes] : files) {
    WriteFile(dir / "in.tag", bytes);
    TaglinesLoad load = LoadFile("in.tag");
    testing::LoadedLines fast{DescribeEntries(load.list), DescribeComments(load.list), load.duplicatesFound,
                              load.loadError};
    testing::LoadedLines reference = testing::LoadLineByLine("in.tag");
    EXPECT_EQ(fast.entries, reference.entries) << name;
    EXPECT_EQ(fast.comments, reference.comments) << name;
    EXPECT_EQ(fast, reference) << name;
  }
  TaglinesLoad missing = LoadFile("missing.tag");
  EXPECT_EQ(missing.loadError, testing::LoadLineByLine("missing.tag").loadError);
}

// Loaded and written back, a file keeps its bytes in its own set.
TEST(ReadTaglines, CharacterSetsComeBackWhole) {
  StandIns standIns;
  struct Case {
    const char* name;
    std::string bytes;
    CharsetSetting setting;
    Charset charset;
    std::string firstText;  // inside
  };
  // 200 letters of two bytes each, 400 bytes in the file but 200 inside, where each is the single
  // byte 0x82. The limit of 255 is applied to the inside form, so nothing is cut.
  const std::string longUtf8 = [] {
    std::string line;
    for (int i = 0; i < 200; ++i) line += "\xC3\xA9";
    return line;
  }();
  // Under kAuto one byte that is not UTF-8 turns the whole file to code page 437: the lone 0x82 in
  // the third line makes the first line stay its 100 raw bytes. The literals are split before the
  // `2`, which would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"code page 437", "caf\x82\r\n; na\x8Bve\r\n", CharsetSetting::kAuto, Charset::kCp437, "caf\x82"},
      {"UTF-8 with characters outside the code page",
       "Tea \xE2\x80\x94 \xE2\x82\xAC"
       "2 \xF0\x9F\x98\x80\r\n; \xE6\x97\xA5\xE6\x9C\xAC\r\n[MERGE]caf\xC3\xA9\r\n",
       CharsetSetting::kAuto, Charset::kUtf8,
       ToInside("Tea \xE2\x80\x94 \xE2\x82\xAC"
                "2 \xF0\x9F\x98\x80",
                Charset::kUtf8, standIns)},
      {"byte-order mark", "\xEF\xBB\xBFplain\r\n", CharsetSetting::kAuto, Charset::kUtf8, "plain"},
      {"UTF-8 bytes taken as code page 437", "caf\xC3\xA9\r\n", CharsetSetting::kCp437, Charset::kCp437, "caf\xC3\xA9"},
      {"200 letters of 400 bytes are one line of 200", longUtf8 + "\r\n", CharsetSetting::kAuto, Charset::kUtf8,
       std::string(200, '\x82')},
      {"UTF-8 until a code page 437 line far in: all of it code page 437",
       longUtf8.substr(0, 100) + "\r\n" + longUtf8.substr(0, 60) + "\r\ncaf\x82\r\n", CharsetSetting::kAuto,
       Charset::kCp437, longUtf8.substr(0, 100)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "in.tag", c.bytes);
    Loaded loaded;
    FakeMemory memory(kPlentyOfHeap);
    TaglinesLoad load = ReadTaglines("in.tag", loaded.ui, memory, standIns, c.setting);
    ASSERT_EQ(load.loadError, 0) << c.name;
    EXPECT_EQ(load.list.charset, c.charset) << c.name;
    ASSERT_GE(load.list.count(), 1u) << c.name;
    EXPECT_EQ(load.list.entries[0].text, c.firstText) << c.name;
    // Emptied so that the bytes compared below come from the write and not from the file first
    // made. The stamp of the load is not handed to the state, so the change does not stop the
    // write.
    WriteFile(dir / "in.tag", "");
    loaded.state.standIns = standIns;  // the table the file was read with writes it back
    WriteTaglines("in.tag", load.list, loaded.state, loaded.ui);
    EXPECT_EQ(ReadFile(dir / "in.tag"), c.bytes) << c.name;
    EXPECT_TRUE(loaded.ui.errors.empty()) << c.name;
  }
}

// What follows the first Ctrl-Z is no part of the file, and does not decide its set:
// the file reads the same after it was written back without it.
TEST(ReadTaglines, OnlyTheTextBeforeCtrlZDecidesTheSet) {
  StandIns standIns;
  struct Case {
    const char* name;
    std::string bytes;
    Charset charset;
    std::size_t entries;
  };
  // Each tail after the Ctrl-Z would point to the other set: 0x82 alone is not UTF-8, and C3 A9
  // is. The literals break before `caf`, as its letters are hex digits and would join the escape.
  const Case cases[] = {
      {"UTF-8 with a code page byte after the end",
       "\xEF\xBB\xBF; a note\r\ncaf\xC3\xA9\r\n\x1A"
       "caf\x82",
       Charset::kUtf8, 1},
      {"ASCII with UTF-8 after the end",
       "plain\r\n\x1A"
       "caf\xC3\xA9",
       Charset::kCp437, 1},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "end.tag", c.bytes);
    Loaded loaded;
    FakeMemory memory(kPlentyOfHeap);
    TaglinesLoad load = ReadTaglines("end.tag", loaded.ui, memory, standIns);
    EXPECT_EQ(load.list.charset, c.charset) << c.name;
    EXPECT_EQ(load.list.count(), c.entries) << c.name;
    loaded.state.taglinesStamp = load.stamp;
    WriteTaglines("end.tag", load.list, loaded.state, loaded.ui);
    TaglinesLoad again = ReadTaglines("end.tag", loaded.ui, memory, standIns);
    EXPECT_EQ(again.list.charset, c.charset) << c.name;
    EXPECT_EQ(again.list.count(), c.entries) << c.name;
  }
}

// The cut of a long line never leaves half of a stand-in pair behind.
TEST(ReadTaglines, LongUtf8LinesAreCutBetweenCharacters) {
  StandIns standIns;
  const std::string dash = "\xE2\x80\x94";  // no letter of the code page: a pair inside
  struct Case {
    const char* name;
    std::string line;
    std::string firstText;  // inside
  };
  // The dash is three bytes in the file and two inside. After 254 letters it would end at 256,
  // over the limit of 255, so it goes as a whole; after 253 it ends at 255 and stays.
  const Case cases[] = {
      {"a pair across the cut is left out", std::string(254, 'a') + dash + "tail", std::string(254, 'a')},
      {"a pair that ends at the cut is kept", std::string(253, 'a') + dash + "tail",
       std::string(253, 'a') + ToInside(dash, Charset::kUtf8, standIns)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "long.tag", c.line + "\r\n");
    Loaded loaded;
    FakeMemory memory(kPlentyOfHeap);
    TaglinesLoad load = ReadTaglines("long.tag", loaded.ui, memory, standIns);
    ASSERT_EQ(load.list.count(), 1u) << c.name;
    EXPECT_EQ(load.list.entries[0].text, c.firstText) << c.name;
  }
}

TEST(WriteTaglines, ACodePageFileSaysWhatItCouldNotHold) {
  TempDir dir;
  WriteFile(dir / "in.tag", "caf\x82\r\n");
  Loaded loaded;
  Load(loaded, "in.tag");
  // The list was read from a code page 437 file, since 0x82 alone is not UTF-8, and keeps that set
  // when a text from outside it is added.
  loaded.list.Add(ToInside("Tea \xE2\x80\x94 \xE6\x97\xA5", Charset::kUtf8, loaded.state.standIns),
                  TaglineKind::kNormal);
  WriteTaglines("in.tag", loaded.list, loaded.state, loaded.ui);
  EXPECT_EQ(ReadFile(dir / "in.tag"), "caf\x82\r\nTea - ?\r\n");
  // Both replaced characters count: the dash, written as `-`, and the ideograph, written as `?`.
  // The write still succeeds, so it is a notice and not an error.
  EXPECT_EQ(loaded.ui.noticeBoxes, std::vector<std::string>{"2 characters could not be written in CP437"});
  EXPECT_EQ(loaded.ui.errors, std::vector<std::string>{});
}

TEST(ReadTaglines, ShowsItsNoticeAndSound) {
  struct Case {
    bool quiet;
    std::vector<std::string> console;
  };
  for (const Case& c : {Case{false, {}}, Case{true, {"Reading.."}}}) {
    TempDir dir;
    WriteFile(dir / "in.tag", "x\r\n");
    Loaded loaded{{}, {}, FakeUi(c.quiet)};
    Load(loaded, "in.tag");
    ASSERT_EQ(loaded.ui.notices.size(), 1u);
    EXPECT_EQ(loaded.ui.notices[0].text, "          Reading...");
    EXPECT_EQ(loaded.ui.notices[0].dialog, DialogId::kTaglinesReading);
    EXPECT_EQ(loaded.ui.sounds, std::vector<SoundEvent>{SoundEvent::kRead});
    EXPECT_EQ(loaded.ui.openNotices, 0);
    EXPECT_EQ(loaded.ui.consoleLines, c.console) << "quiet " << c.quiet;
  }
}

// A file name and the loadError it gives.
struct FileErrorCase {
  const char* name;
  std::string fileName;
  std::uint16_t loadError;
};

TEST(ReadTaglines, FilesThatCannotBeRead) {
  StandIns standIns;
  TempDir dir;
  std::filesystem::create_directory(dir / "adir");
  const std::vector<FileErrorCase> cases = {
      {"missing", "missing.tag", files::kFileNotFound},
      {"missing directory", "nodir/x.tag", files::kFileNotFound},
      {"a directory", "adir", files::kAccessDenied},
  };
  for (const FileErrorCase& c : cases) {
    FakeUi ui;
    FakeMemory memory(kPlentyOfHeap);
    TaglinesLoad load = ReadTaglines(c.fileName, ui, memory, standIns);
    EXPECT_EQ(load.loadError, c.loadError) << c.name;
    EXPECT_EQ(load.errorText, "Error loading " + c.fileName) << c.name;
    EXPECT_EQ(load.list.count(), 0u) << c.name;
    EXPECT_FALSE(load.duplicatesFound) << c.name;
    EXPECT_EQ(ui.openNotices, 0) << c.name;
  }
}

TEST(ReadTaglines, UnreadableFile) {
  TempDir dir;
  WriteFile(dir / "locked.tag", "x\r\n");
  testing::DeniedAccess denied(dir / "locked.tag", testing::Denial::kUnreadable);
  EXPECT_EQ(LoadFile("locked.tag").loadError, files::kAccessDenied);
}

TEST(ReadTaglines, FailedOpenGivesItsErrorCode) {
  TempDir dir;
  WriteFile(dir / "in.tag", "x\r\n");
  // The first file operation after this point fails, once. The fault is set after WriteFile, so
  // that it falls on the load and not on the making of the file.
  testing::FileFault fault(1, false);
  EXPECT_EQ(LoadFile("in.tag").loadError, files::kDiskReadError);
}

TEST(ReadTaglines, AnEmptyNameReadsNothing) {
  StandIns standIns;
  FakeUi ui;
  FakeMemory memory(kPlentyOfHeap);
  TaglinesLoad load = ReadTaglines("", ui, memory, standIns);
  EXPECT_EQ(load.loadError, kLoadNoFileName);
  EXPECT_EQ(load.errorText, "no taglines file is set: DEFAULTTAGFILE") << "never \"Error loading \" with no name";
  EXPECT_TRUE(ui.events.empty()) << "no window for an empty name";
}

TEST(ReadTaglines, LargeFilesLoadWhole) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t count, commentCount;
    std::string lastEntry;
    bool duplicates;
  };
  // The first and last case are just past the 1048576 bytes from which PartStarts may cut a text:
  // 1088895 and 1077788. In the last, each repeat is 538894 bytes behind its first copy, half the
  // file, so with two or more parts the two lie in different ones.
  const std::vector<Case> cases = {
      {"100000 taglines", Numbered("tag ", 100000), 100000, 0, "N:tag 100000", false},
      {"100000 taglines after 100000 comment lines", Numbered(";c", 100000) + Numbered("t", 100000, "\n"), 100000,
       100000, "N:t100000", false},
      {"1000000 taglines", Numbered("", 1000000, "\n"), 1000000, 0, "N:1000000", false},
      {"every line twice", Numbered("tag ", 50000) + Numbered("tag ", 50000), 50000, 0, "N:tag 50000", true},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "big.tag", c.bytes);
    TaglinesLoad load = LoadFile("big.tag");
    EXPECT_EQ(load.loadError, 0) << c.name;
    EXPECT_EQ(load.list.count(), c.count) << c.name;
    EXPECT_EQ(load.list.commentCount(), c.commentCount) << c.name;
    EXPECT_EQ(load.duplicatesFound, c.duplicates) << c.name;
    ASSERT_GT(load.list.count(), 0u) << c.name;
    EXPECT_EQ(DescribeEntries(load.list).back(), c.lastEntry) << c.name;
    if (c.commentCount > 0) {
      EXPECT_EQ(load.list.comments.back().position, c.commentCount) << c.name;
    }
  }
}

TEST(ReadTaglines, StopsWhenMemoryRunsLow) {
  StandIns standIns;
  // The comment lines all follow the taglines, so a comment line in a list that stopped early must
  // mean that the 5000 taglines before it were read.
  const std::string file = Numbered("tag ", 5000) + Numbered(";c", 5000);
  struct Case {
    const char* name;
    std::uint64_t heap;
    std::uint64_t shrinkPerQuestion;
    bool complete;
  };
  // Three questions at a third of the heap each take away all but one byte of it, so the load
  // begins with room and is refused soon after. With the heap at kLoadHeapReserve nothing may be
  // taken from the start.
  const std::vector<Case> cases = {
      {"heap low from the start", kLoadHeapReserve - 1, 0, false},
      {"heap at the reserve: the first growth is refused", kLoadHeapReserve, 0, false},
      {"heap runs low after the first growths", kPlentyOfHeap, kPlentyOfHeap / 3, false},
      {"plenty", kPlentyOfHeap, 0, true},
  };
  TempDir dir;
  WriteFile(dir / "big.tag", file);
  const std::vector<std::string> all = DescribeEntries(LoadFile("big.tag").list);
  ASSERT_EQ(all.size(), 5000u);
  for (const Case& c : cases) {
    FakeUi ui;
    FakeMemory memory(c.heap);
    memory.ShrinkEachCall(c.shrinkPerQuestion);
    TaglinesLoad load = ReadTaglines("big.tag", ui, memory, standIns);
    EXPECT_EQ(load.loadError, c.complete ? 0 : kLoadOutOfMemory) << c.name;
    EXPECT_EQ(load.errorText, c.complete ? "" : "No memory to load all taglines. Some might be lost.") << c.name;
    std::vector<std::string> entries = DescribeEntries(load.list);
    // The 10000 lines hold no repeats and no ignored line, so a full load accounts for each of
    // them, as an entry or a comment line, and a stopped one for fewer.
    EXPECT_EQ(entries.size() + load.list.commentCount() == 10000, c.complete) << c.name;
    EXPECT_TRUE(std::equal(entries.begin(), entries.end(), all.begin()))
        << c.name << ": what was loaded is the start of the file";
    EXPECT_TRUE(load.list.commentCount() == 0 || entries.size() == 5000) << c.name << ": no line skipped";
    EXPECT_EQ(ui.openNotices, 0) << c.name;
  }
}

TEST(TaglineQueries, IndexesWithAndWithoutEntries) {
  TaglineList list;
  list.entries = {{"first", TaglineKind::kComment}, {"second", TaglineKind::kMerge}};
  // Indexes count from 1. For 0 and for 3 in a list of two the text is the single byte FF, and the
  // kind past the end is 4, one more than the Merge kind.
  EXPECT_EQ(TaglineText(list, 1), "first");
  EXPECT_EQ(TaglineText(list, 3), "\xFF");
  EXPECT_EQ(TaglineText(list, 0), "\xFF");
  EXPECT_EQ(TaglineKindAt(list, 2), TaglineKind::kMerge);
  EXPECT_EQ(static_cast<int>(TaglineKindAt(list, 3)), 4);
  EXPECT_FALSE(HasNormalTagline(list));
  list.entries.push_back({"third", TaglineKind::kNormal});
  EXPECT_TRUE(HasNormalTagline(list));
}

TEST(WriteTaglines, RoundTrips) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // A write keeps the file's own line end, gives an unfinished last line its end, and writes tags
  // in upper case. What the load dropped does not come back: `[broken`, the cookie prefix and the
  // repeats are gone.
  const std::vector<Case> cases = {
      {"six lines, tag in upper case", kSixLines,
       Lines({"; my quips", "Half a loaf is still carbohydrates.", "", "[COMMENT]-- kitchen wisdom --",
              "[MERGE] and the crust is a bonus", "Never trust a cat near an open keyboard."})},
      {"comments only", Lines({";a", "", "; b"}), Lines({";a", "", "; b"})},
      {"lf file keeps lf", Lines({";x", "one", "[altlist]B.TAG"}, "\n"), Lines({";x", "one", "[ALTLIST]B.TAG"}, "\n")},
      {"dropped on load: bracket, cookie prefix, duplicate", Lines({"[broken", "<COOKIE>cake", "cake", "pie", "pie"}),
       Lines({"cake", "pie"})},
      {"unterminated last line", "; c\r\nlast", Lines({"; c", "last"})},
      {"empty file", "", ""},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "t.tag", c.in);
    Loaded loaded;
    Load(loaded, "t.tag");
    // Set by hand, since the load of a file without repeats leaves it false: the check below then
    // shows that the write itself cleared the flag.
    loaded.state.duplicatesFound = true;
    WriteTaglines("t.tag", loaded.list, loaded.state, loaded.ui);
    EXPECT_EQ(loaded.state.loadError, 0) << c.name;
    EXPECT_FALSE(loaded.state.duplicatesFound) << c.name;
    EXPECT_EQ(ReadFile(dir / "t.tag"), c.out) << c.name;
    EXPECT_EQ(testing::ListNames(dir.path()), "t.tag") << c.name;
  }
}

TEST(WriteTaglines, CommentLinesKeepTheirLineNumbers) {
  struct Case {
    const char* name;
    std::vector<Tagline> entries;
    std::vector<CommentLine> comments;
    std::vector<std::string_view> lines;
  };
  const std::vector<Case> cases = {
      {"first entry deleted from a file ending in a comment",
       {{"b", TaglineKind::kNormal}},
       {{";head", 1}, {";tail", 4}},
       {";head", "b", ";tail"}},
      {"entries added push trailing comments down",
       {{"a", TaglineKind::kNormal}, {"b", TaglineKind::kNormal}, {"c", TaglineKind::kNormal}},
       {{";two", 2}},
       {"a", ";two", "b", "c"}},
      {"positions past the end come in position order", {}, {{";nine", 9}, {";five", 5}}, {";five", ";nine"}},
      {"two comments at one line: the second follows later",
       {{"a", TaglineKind::kNormal}},
       {{";x", 1}, {";y", 1}},
       {";x", "a", ";y"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    // A list that was not loaded has no stamp and no line end taken from a file. Each case after
    // the first writes over the `new.tag` of the one before it, which is not refused.
    Loaded loaded;
    loaded.list.entries = c.entries;
    loaded.list.comments = c.comments;
    WriteTaglines("new.tag", loaded.list, loaded.state, loaded.ui);
    EXPECT_EQ(loaded.state.loadError, 0) << c.name;
    EXPECT_EQ(ReadFile(dir / "new.tag"), Lines(c.lines)) << c.name << ": a new file gets CR LF";
  }
}

TEST(WriteTaglines, DeletingTheFirstTaglineKeepsTheTrailingComment) {
  TempDir dir;
  WriteFile(dir / "t.tag", Lines({"first", "second", "; the end"}));
  Loaded loaded;
  Load(loaded, "t.tag");
  loaded.list.entries.erase(loaded.list.entries.begin());
  WriteTaglines("t.tag", loaded.list, loaded.state, loaded.ui);
  EXPECT_EQ(ReadFile(dir / "t.tag"), Lines({"second", "; the end"}));
}

TEST(WriteTaglines, NoticeSoundAndErrors) {
  TempDir dir;
  std::filesystem::create_directory(dir / "adir");
  const std::vector<FileErrorCase> cases = {
      {"a directory", "adir", files::kAccessDenied},
      {"missing directory", "nodir/x.tag", files::kFileNotFound},
      {"writable", "ok.tag", 0},
  };
  for (const FileErrorCase& c : cases) {
    Loaded loaded{{}, {}, FakeUi(true)};
    loaded.list.entries.push_back({"x", TaglineKind::kNormal});
    // Set so that the check below can tell the two outcomes apart: a failed write must leave the
    // flag, as the file was not corrected, and a good one clears it.
    loaded.state.duplicatesFound = true;
    WriteTaglines(c.fileName, loaded.list, loaded.state, loaded.ui);
    EXPECT_EQ(loaded.state.loadError, c.loadError) << c.name;
    EXPECT_EQ(loaded.state.duplicatesFound, c.loadError != 0) << c.name;
    ASSERT_EQ(loaded.ui.notices.size(), 1u) << c.name;
    EXPECT_EQ(loaded.ui.notices[0].text, "          Updating...") << c.name;
    EXPECT_EQ(loaded.ui.consoleLines, std::vector<std::string>{"Updating.."}) << c.name;
    EXPECT_EQ(loaded.ui.sounds, std::vector<SoundEvent>{SoundEvent::kSave}) << c.name;
    EXPECT_EQ(loaded.ui.openNotices, 0) << c.name;
  }
}

// A file that another program changed after the list was loaded is not
// overwritten with the older list: the other program's change would be lost.
TEST(WriteTaglines, AFileChangedSinceItWasLoadedIsNotOverwritten) {
  TempDir dir;
  WriteFile(dir / "t.tag", "One\r\nOne\r\n");
  Loaded loaded;
  Load(loaded, "t.tag");
  ASSERT_TRUE(loaded.state.duplicatesFound);
  WriteFile(dir / "t.tag", "One\r\nOne\r\nAdded by another run\r\n");
  WriteTaglines("t.tag", loaded.list, loaded.state, loaded.ui);
  EXPECT_EQ(loaded.state.loadError, files::kAccessDenied);
  EXPECT_EQ(loaded.ui.errors, std::vector<std::string>{"t.tag was changed by another program since it was loaded!"});
  EXPECT_EQ(ReadFile(dir / "t.tag"), "One\r\nOne\r\nAdded by another run\r\n");
  // Loading again replaces the list and the stamp. The list now has the added line, so the write
  // keeps it and removes just the repeat.
  Load(loaded, "t.tag");
  WriteTaglines("t.tag", loaded.list, loaded.state, loaded.ui);
  EXPECT_EQ(loaded.state.loadError, 0) << "loaded again, it is written";
  EXPECT_EQ(ReadFile(dir / "t.tag"), "One\r\nAdded by another run\r\n");
}

TEST(WriteTaglines, AFailingFileOperationNeverHalfWritesTheFile) {
  TempDir dir;
  const std::string before = Lines({"; list", "one", "two", "two"}, "\n");
  const std::string after = Lines({"; list", "one", "two"}, "\n");
  auto run = [&](Loaded& loaded) { WriteTaglines("t.tag", loaded.list, loaded.state, loaded.ui); };
  WriteFile(dir / "t.tag", before);
  Loaded counting;
  Load(counting, "t.tag");
  // A run without faults tells how many file operations a write makes, so the loop below can fail
  // each in turn, without a number fixed in the test.
  int operations = testing::CountFileOperations([&] { run(counting); });
  ASSERT_GT(operations, 2);
  for (int failAt = 1; failAt <= operations; ++failAt) {
    for (bool fromThenOn : {false, true}) {
      // Every round starts from the old bytes and a new load: a round that succeeded has changed
      // the file, and the list needs the stamp of the file it is to replace.
      WriteFile(dir / "t.tag", before);
      Loaded loaded;
      Load(loaded, "t.tag");
      {
        // The block ends the fault before the file is read and the directory listed, so the checks
        // themselves do not run into it.
        testing::FileFault fault(failAt, fromThenOn);
        run(loaded);
      }
      std::string label = "fail at " + std::to_string(failAt) + (fromThenOn ? " on" : " once");
      std::string content = ReadFile(dir / "t.tag");
      // A write may get past a failed operation and still end with loadError 0. What counts is
      // that code and file agree: 0 with the new bytes, another code with the old ones whole.
      EXPECT_EQ(content, loaded.state.loadError == 0 ? after : before) << label;
      EXPECT_EQ(testing::ListNames(dir.path()), "t.tag") << label;
    }
  }
}

TEST(OfferDuplicateFix, AsksAndRewritesOnYes) {
  struct Case {
    const char* name;
    bool quiet;
    bool duplicates;
    char answer;  // 0: no question expected
    bool rewritten;
  };
  const std::vector<Case> cases = {
      {"yes", false, true, 'Y', true},
      {"no", false, true, 'N', false},
      {"no duplicates", false, false, 0, false},
      {"quiet mode skips the question", true, true, 0, false},
  };
  const std::string file = Lines({"spoon", "fork", "spoon"});
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "T.TAG", file);
    Settings settings;
    settings.taglinesFile = "T.TAG";
    Loaded loaded{{}, {}, FakeUi(c.quiet)};
    Load(loaded, "T.TAG");
    // The file holds `spoon` twice, so the load sets the flag; the case then overrules it to try
    // the call without duplicates.
    loaded.state.duplicatesFound = c.duplicates;
    // Stands for an error left from earlier. It must be 0 once the question was asked, for No as
    // well as for Yes.
    loaded.state.loadError = 77;
    if (c.answer) loaded.ui.AnswerNext(c.answer);
    OfferDuplicateFix(settings, loaded.list, loaded.state, loaded.ui);
    EXPECT_EQ(ReadFile(dir / "T.TAG"), c.rewritten ? Lines({"spoon", "fork"}) : file) << c.name;
    ASSERT_EQ(loaded.ui.questions.size(), c.answer ? 1u : 0u) << c.name;
    if (!c.answer) continue;
    EXPECT_EQ(loaded.state.loadError, 0) << c.name;
    const FakeUi::RecordedQuestion& q = loaded.ui.questions[0];
    EXPECT_EQ(q.dialog, DialogId::kDuplicateTaglines);
    EXPECT_EQ(q.lines,
              (std::vector<std::string>{"", "  Duplicates taglines were found!", "  In file: T.TAG",
                                        "  Would you like to correct that?", "", "         [Y]es    [N]o  ?        "}));
    EXPECT_EQ(q.answers, "YN");
  }
}

TEST(OfferDuplicateFix, AFailedRewriteIsReported) {
  TempDir dir;
  std::filesystem::create_directory(dir / "T.TAG");
  Settings settings;
  settings.taglinesFile = "T.TAG";
  Loaded loaded;
  loaded.list.entries.push_back({"x", TaglineKind::kNormal});
  loaded.state.duplicatesFound = true;
  loaded.ui.AnswerNext('Y');
  OfferDuplicateFix(settings, loaded.list, loaded.state, loaded.ui);
  EXPECT_EQ(loaded.state.loadError, files::kAccessDenied);
}

TEST(ReenterTaglinesFile, EnterTakesTheNameEscEndsTheRun) {
  Settings settings;
  settings.taglinesFile = std::string(80, 'Q');
  FakeUi ui;
  ui.PromptNext({true, "OTHER.TAG"});
  ReenterTaglinesFile(settings, ui);
  EXPECT_EQ(settings.taglinesFile, "OTHER.TAG");
  ASSERT_EQ(ui.prompts.size(), 1u);
  const FakeUi::RecordedPrompt& p = ui.prompts[0];
  EXPECT_EQ(p.dialog, DialogId::kReenterTaglinesFile);
  EXPECT_EQ(p.text, std::string(74, 'Q')) << "the field holds 74 characters";
  EXPECT_EQ(p.maxLength, 74);
  EXPECT_TRUE(p.upperCase);
  EXPECT_EQ(p.pickerMask, "*.TAG");
  for (char c : std::string_view("AZ09$#&@!%()-_{}`'~^:\\.*?/")) EXPECT_NE(p.allowed.find(c), std::string::npos) << c;
  for (char c : std::string_view(" ;,+=")) EXPECT_EQ(p.allowed.find(c), std::string::npos) << c;

  ui.PromptNext({true, ""});
  ReenterTaglinesFile(settings, ui);
  EXPECT_EQ(settings.taglinesFile, "") << "an empty name is the caller's to refuse";

  settings.taglinesFile = "BAD.TAG";
  // False stands for Esc. The text given with it must not be taken: the name ends up empty,
  // neither `IGNORED` nor `BAD.TAG`, and the run ends by an exception the test can catch.
  ui.PromptNext({false, "IGNORED"});
  EXPECT_THROW(ReenterTaglinesFile(settings, ui), ProgramExit);
  EXPECT_TRUE(ui.fatalExit);
  EXPECT_EQ(settings.taglinesFile, "");
}

}  // namespace
}  // namespace wrf
