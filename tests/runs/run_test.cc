// Quiet runs of the built wrenfld on awkward taglines files and messages, each in a fresh directory.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using namespace std::string_literals;
using testing::AppendedBlock;
using testing::Concat;
using testing::ConsoleLines;
using testing::kQuietLoad;
using testing::kQuietPrepare;
using testing::kQuietWritten;
using testing::TextLines;
using testing::WithBanner;
using testing::WrenfldScene;

const std::string kConfiguration = "DEFAULTTAGFILE T.TAG\r\n";
const std::string kHello = "Hello\r\n";
// Status 1 goes with this list, because ExpectQuietRun derives the expected status from a last
// line "Aborted.".
const TextLines kAbortedEmpty = Concat({kQuietPrepare, kQuietLoad, {"wrenfld: No taglines were found!", "Aborted."}});

std::string Repeated(const std::string& line, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += line;
  return all;
}

// One quiet run in a fresh directory holding WRENFLD.CFG, T.TAG and REPLY.MSG.
struct QuietRun {
  // Cases fill the struct by position: configuration, taglines, message, further arguments.
  std::string configuration;
  std::string taglines;
  std::string message;
  TextLines arguments;  // after "REPLY.MSG /Q"
};

// Runs in a fresh directory and checks the reply byte for byte, the console,
// and that nothing but the reply changed (no work file left, no crash report).
void ExpectQuietRun(const char* name, const QuietRun& run, const std::string& messageAfter, const TextLines& console) {
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", run.configuration);
  scene.Put("T.TAG", run.taglines);
  scene.Put("REPLY.MSG", run.message);
  auto result = scene.Run(Concat({{"REPLY.MSG", "/Q"}, run.arguments}));
  // A run that ends "Aborted." reports the failure in its status.
  EXPECT_EQ(result.exitCode, !console.empty() && console.back() == "Aborted." ? 1 : 0) << name;
  EXPECT_EQ(ConsoleLines(result), WithBanner(console)) << name;
  EXPECT_EQ(scene.Get("REPLY.MSG"), messageAfter) << name;
  // A leading ~ marks a file whose content changed. Where the expected reply equals the message,
  // as after @QUIT@ or a skipped tagline, not even that entry may appear.
  EXPECT_EQ(scene.Changes(), messageAfter == run.message ? TextLines{} : TextLines{"~REPLY.MSG"}) << name;
}

// A run of the one-tagline file "The quip" over a message.
struct MessageCase {
  const char* name;
  std::string configuration;
  std::string message;
  TextLines arguments;
  std::string messageAfter;
  TextLines console;
};

// With a single tagline in the list the pick is certain, so the reply can be compared byte for
// byte.
void ExpectMessageCase(const MessageCase& c) {
  ExpectQuietRun(c.name, {c.configuration, "The quip\r\n", c.message, c.arguments}, c.messageAfter, c.console);
}

TEST(WrenfldQuietRun, AwkwardTaglinesFiles) {
  // With the tagline before them and one more comment after, these make 1 + 3999 + 1 = 4001
  // entries. [COMMENT] entries take a place in the list but are not picked.
  const std::string comments3999 = Repeated("[COMMENT]not to be chosen\r\n", 3999);
  struct Case {
    const char* name;
    std::string taglines;
    TextLines written;  // the tagline lines appended to "Hello"; none when the run ends without
    TextLines console;
  };
  // Literals with the s suffix keep their NUL bytes; a plain literal would end at the first one.
  // The long line is 254 + 6 + 40 = 300 bytes: 255 survive, ending in B, and the rest is discarded
  // rather than read as an entry of its own, so the [MERGE] after it still joins it. [MERGE] is
  // accepted in lower case too, and CR, LF and CR LF may be mixed in one file. After Ctrl-Z
  // nothing more is read, not even a [MERGE].
  const Case cases[] = {
      {"binary bytes and NUL are kept",
       "; odd bytes\r\nab\0cd\x01\x7f\xff\xfe ef\r\n"s,
       {"ab\0cd\x01\x7f\xff\xfe ef"s},
       kQuietWritten},
      {"Ctrl-Z ends the file", "The quip\r\n\x1a[MERGE]never read\r\n", {"The quip"}, kQuietWritten},
      {"a 300-byte line keeps 255 and its rest is skipped",
       std::string(254, 'A') + "BCDEFG" + std::string(40, 'H') + "\r\n[MERGE]next line\r\n",
       {std::string(254, 'A') + "B", "next line"},
       kQuietWritten},
      {"a 100,000-byte line keeps 255",
       std::string(100000, 'x') + "\r\n[MERGE]after it\r\n",
       {std::string(255, 'x'), "after it"},
       kQuietWritten},
      {"CR line ends", "; first\rThe quip\r[merge]and more\r", {"The quip", "and more"}, kQuietWritten},
      {"mixed line ends", "; a\nThe quip\r\n[MERGE]two\r[MERGE]three\n", {"The quip", "two", "three"}, kQuietWritten},
      {"no final line end", "; a\r\nThe quip", {"The quip"}, kQuietWritten},
      {"4001 entries: no slot limit",
       "The quip\r\n" + comments3999 + "[COMMENT]one more\r\n",
       {"The quip"},
       kQuietWritten},
      {"100,000 entries, the last the only tagline",
       Repeated("[COMMENT]not to be chosen\r\n", 99999) + "The quip\r\n",
       {"The quip"},
       kQuietWritten},
      {"100,000 comment lines before the tagline",
       Repeated("; note\r\n", 100000) + "The quip\r\n",
       {"The quip"},
       kQuietWritten},
      {"an empty file", "", {}, kAbortedEmpty},
  };
  for (const Case& c : cases) {
    std::string after = c.written.empty() ? kHello : kHello + AppendedBlock(c.written);
    ExpectQuietRun(c.name, {kConfiguration, c.taglines, kHello, {}}, after, c.console);
  }
}

// A collection far past the old 4000 slots: every tagline can be the one written.
TEST(WrenfldQuietRun, PicksFromAHundredThousandTaglines) {
  std::string taglines;
  for (int i = 1; i <= 100000; ++i) taglines += "Quip number " + std::to_string(i) + ".\r\n";
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", kConfiguration);
  scene.Put("T.TAG", taglines);
  std::set<std::string> written;
  // This test sets no seed. If the pick is uniform, the chance that five runs agree is 1 in
  // 100,000 to the fourth power, so a single distinct tagline means that the choice is stuck.
  for (int run = 0; run < 5; ++run) {
    scene.Put("REPLY.MSG", kHello);
    auto result = scene.Run({"REPLY.MSG", "/Q"});
    EXPECT_EQ(ConsoleLines(result), WithBanner(kQuietWritten));
    std::string reply = scene.Get("REPLY.MSG");
    std::size_t start = reply.find("... Quip number ");
    ASSERT_NE(start, std::string::npos) << reply;
    // Skips the 4 characters of "... " and stops before the CR LF, which gives for example "Quip
    // number 42.".
    std::string line = reply.substr(start + 4, reply.find("\r\n", start) - start - 4);
    EXPECT_EQ(reply, kHello + AppendedBlock({line}));
    // "Quip number " has 12 characters; stoi reads the digits after it and stops at the full stop.
    int number = std::stoi(line.substr(12));
    EXPECT_TRUE(number >= 1 && number <= 100000) << line;
    written.insert(line);
  }
  EXPECT_GT(written.size(), 1u) << "the pick is random over the whole list";
}

TEST(WrenfldQuietRun, TaglinesFileThatCannotBeRead) {
  struct Case {
    const char* name;
    std::string taglinesFile;  // as DEFAULTTAGFILE names it
    bool directory;            // T.TAG is a directory
    std::string shown;         // as the message names it: beside the configuration
  };
  // Backslashes in the configuration come back as slashes, because the name is turned into a path
  // of this system. The last case goes through REPLY.MSG as if it were a directory, which fails
  // although that file exists.
  const Case cases[] = {
      {"missing", "NONE.TAG", false, "NONE.TAG"},
      {"a directory", "T.TAG", true, "T.TAG"},
      {"in a missing directory", "NOWHERE\\T.TAG", false, "NOWHERE/T.TAG"},
      {"below a file", "REPLY.MSG\\T.TAG", false, "REPLY.MSG/T.TAG"},
  };
  for (const Case& c : cases) {
    WrenfldScene scene;
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE " + c.taglinesFile + "\r\n");
    scene.Put("REPLY.MSG", kHello);
    if (c.directory) scene.MakeDirectory("T.TAG");
    auto result = scene.Run({"REPLY.MSG", "/Q"});
    EXPECT_EQ(result.exitCode, 1) << c.name;
    // The error text gives the full path, not the name as configured. The failure comes at the
    // loading step, after the message was prepared, and must still leave the message untouched and
    // no file added.
    TextLines console =
        Concat({kQuietPrepare, kQuietLoad, {"wrenfld: Error loading " + scene.Path(c.shown), "Aborted."}});
    EXPECT_EQ(ConsoleLines(result), WithBanner(console)) << c.name;
    EXPECT_EQ(scene.Changes(), TextLines{}) << c.name;
  }
}

TEST(WrenfldQuietRun, MessageShapes) {
  const std::string q = AppendedBlock({"The quip"});
  const std::string qLf = AppendedBlock({"The quip"}, "\n");
  struct Case {
    const char* name;
    std::string message;
    std::string messageAfter;
  };
  // The first line end found decides for the added lines, so "Hi,\n" followed by a CR LF line gets
  // LF. A last line without an end is closed first, in the same style, before the block with its
  // own leading empty line. A closing Ctrl-Z is removed, since text added behind it would lie past
  // the end-of-file mark. An empty message has no line end to copy and gets LF here.
  const Case cases[] = {
      {"CR LF ends stay CR LF", "Hi,\r\nthanks.\r\n", "Hi,\r\nthanks.\r\n" + q},
      {"LF ends stay LF", "Hi,\nthanks.\n", "Hi,\nthanks.\n" + qLf},
      {"mixed ends: the first one counts", "Hi,\nthanks.\r\n", "Hi,\nthanks.\r\n" + qLf},
      {"no final line end", "Hi,\r\nbye", "Hi,\r\nbye\r\n" + q},
      {"LF ends, no final one", "Hi,\nbye", "Hi,\nbye\n" + qLf},
      {"a closing Ctrl-Z is dropped", "Hi,\r\n\x1a", "Hi,\r\n" + q},
      {"an empty message gets this system's line end", "", qLf},
      {"binary bytes and NUL", "a\0b\x80\xff\r\n"s, "a\0b\x80\xff\r\n"s + q},
      {"a 100,000-byte line is kept whole", std::string(100000, 'q') + "\r\n", std::string(100000, 'q') + "\r\n" + q},
  };
  for (const Case& c : cases)
    ExpectQuietRun(c.name, {kConfiguration, "The quip\r\n", c.message, {}}, c.messageAfter, kQuietWritten);
}

TEST(WrenfldQuietRun, ReadOnlyMessageIsWholeAfterTheRun) {
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", kConfiguration);
  scene.Put("T.TAG", "The quip\r\n");
  scene.Put("REPLY.MSG", kHello);
  ASSERT_EQ(::chmod(scene.Path("REPLY.MSG").c_str(), 0444), 0);
  auto result = scene.Run({"REPLY.MSG", "/Q"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ConsoleLines(result), WithBanner(kQuietWritten));
  EXPECT_EQ(scene.Get("REPLY.MSG"), kHello + AppendedBlock({"The quip"}));
  struct stat st {};
  ASSERT_EQ(::stat(scene.Path("REPLY.MSG").c_str(), &st), 0);
  // The mask drops the file type bits from st_mode and leaves the permissions, which must still be
  // 0444 after the content was replaced.
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(scene.Changes(), TextLines{"~REPLY.MSG"});
}

TEST(WrenfldQuietRun, TearlineBlockGoesBelowTheTagline) {
  const std::string checking = kConfiguration + "CHECKTEARLINE\r\n";
  const TextLines& moved = testing::kQuietWrittenAboveTearline;
  // The search is announced either way; the line about adding text after the tearline is absent
  // because nothing was moved.
  const TextLines notFound = Concat({kQuietPrepare, kQuietLoad, {"Searching tearline.", "Writing..", "Done."}});
  // With CHECKTEARLINE an empty line follows the custom line.
  const std::string q = AppendedBlock({"The quip"}) + "\r\n";
  const std::string qLf = AppendedBlock({"The quip"}, "\n") + "\n";
  // The cases accept --- with a blank or nothing after it and -!- with a blank, but neither -- sig
  // nor ---x. The block runs from the first tearline to the end of the message, later tearlines
  // included, and goes back byte for byte: a final --- without a line end gets none. The 300-byte
  // line checks that a long line above does not hide the tearline.
  const MessageCase cases[] = {
      {"the last line is a tearline",
       checking,
       "text\r\n--- Reader 1.0\r\n",
       {},
       "text\r\n" + q + "--- Reader 1.0\r\n",
       moved},
      {"tearline and origin, LF ends",
       checking,
       "text\n--- Reader\n * Origin: a place (1:2/3)\n",
       {},
       "text\n" + qLf + "--- Reader\n * Origin: a place (1:2/3)\n",
       moved},
      {"three dashes alone, no final line end", checking, "text\r\n---", {}, "text\r\n" + q + "---", moved},
      {"the first of two tearlines",
       checking,
       "text\r\n-!- one\r\nmiddle\r\n--- two\r\n",
       {},
       "text\r\n" + q + "-!- one\r\nmiddle\r\n--- two\r\n",
       moved},
      {"after a 300-byte line",
       checking,
       std::string(300, 'A') + "\n--- t\n",
       {},
       std::string(300, 'A') + "\n" + qLf + "--- t\n",
       moved},
      {"lookalikes are no tearlines",
       checking,
       "text\r\n-- sig\r\n---x\r\n",
       {},
       "text\r\n-- sig\r\n---x\r\n" + q,
       notFound},
      {"no tearline: the empty line still follows", checking, "text\r\n", {}, "text\r\n" + q, notFound},
      {"without CHECKTEARLINE the block goes last",
       kConfiguration,
       "text\r\n--- Reader\r\n",
       {},
       "text\r\n--- Reader\r\n" + AppendedBlock({"The quip"}),
       kQuietWritten},
  };
  for (const MessageCase& c : cases) ExpectMessageCase(c);
}

// A message that the run cuts to nothing before the tagline is written still
// ends up with the line ends it had.
TEST(WrenfldQuietRun, MessageCutToNothingKeepsItsLineEnds) {
  const std::string qLf = AppendedBlock({"The quip"}, "\n");
  // In the first case the whole message moves below the tagline; in the second /D removes it from
  // its first line on. Either way no line is left above the tagline to read a line end from, so
  // the run has to know it from before the cut.
  const MessageCase cases[] = {
      {"the tearline is the first line",
       kConfiguration + "CHECKTEARLINE\r\n",
       "--- Reader\n * Origin: here\n",
       {},
       qLf + "\n--- Reader\n * Origin: here\n",
       testing::kQuietWrittenAboveTearline},
      {"/D and the tagline is the first line",
       kConfiguration,
       "... old quip\n___ Wrenfold v1.58\n",
       {"/D"},
       qLf,
       Concat({{"Deleting existing taglines.."}, kQuietWritten})},
  };
  for (const MessageCase& c : cases) ExpectMessageCase(c);
}

// Email replies: line ends of a reply that has none, "... " in the user's prose,
// the tagline above an email signature.
TEST(WrenfldQuietRun, EmailReplies) {
  const std::string tag = AppendedBlock({"The quip"}, "\n");
  const std::string tagCrLf = AppendedBlock({"The quip"});
  // This lacks the empty line that AppendedBlock starts with; the messages below write it
  // themselves. The custom line under the "... " line is what tells a written block from prose.
  const std::string oldBlock = "... Old quip\n___ Wrenfold v1.58\n";
  const std::string cut = kConfiguration + "CHECKTEARLINE\r\n";
  const std::string dashes = kConfiguration + "SIGDASHES\r\n";
  const TextLines prose = {"wrenfld: A line beginning with \"... \" is your own text: nothing deleted."};
  const TextLines deleting = {"Deleting existing taglines.."};
  // Detection takes place after the taglines are loaded and ends the run with status 1, the reply
  // unchanged.
  const TextLines skipped =
      Concat({kQuietPrepare, kQuietLoad, {"wrenfld: Tagline was already detected. Skipping.", "Aborted."}});
  // A reply without a line end gets LF, or CR LF with REPLYCRLF. /D removes a "... " line only
  // when the custom line follows; otherwise it prints the prose notice and carries on. It cuts
  // from the "... " line, so the empty line above the old block stays and the new block adds its
  // own. With SIGDASHES "-- " acts like a tearline: the tagline goes above it, an old block there
  // is detected, and /D spares the signature. "--" without the blank does not qualify.
  const MessageCase cases[] = {
      {"LF", kConfiguration, "Hi.\n", {}, "Hi.\n" + tag, kQuietWritten},
      {"CR LF", kConfiguration, "Hi.\r\n", {}, "Hi.\r\n" + tagCrLf, kQuietWritten},
      {"no line end at all", kConfiguration, "Short note.", {}, "Short note.\n" + tag, kQuietWritten},
      {"no line end, REPLYCRLF",
       kConfiguration + "REPLYCRLF\r\n",
       "Short note.",
       {},
       "Short note.\r\n" + tagCrLf,
       kQuietWritten},
      {"empty", kConfiguration, "", {}, tag, kQuietWritten},
      {"prose with dots mid-reply",
       kConfiguration,
       "Hi.\n... and then it rained.\nBye.\n",
       {},
       "Hi.\n... and then it rained.\nBye.\n" + tag,
       kQuietWritten},
      {"prose with dots on the last line, /D",
       kConfiguration,
       "Hi.\n... and so on",
       {"/D"},
       "Hi.\n... and so on\n" + tag,
       Concat({deleting, prose, kQuietWritten})},
      {"a block Wrenfold wrote", kConfiguration, "Hi.\n\n" + oldBlock, {}, "Hi.\n\n" + oldBlock, skipped},
      {"a block Wrenfold wrote, /D",
       kConfiguration,
       "Hi.\n\n" + oldBlock,
       {"/D"},
       "Hi.\n\n" + tag,
       Concat({deleting, kQuietWritten})},
      {"dots without the custom line, /D",
       kConfiguration,
       "Hi.\n... Old quip\n",
       {"/D"},
       "Hi.\n... Old quip\n" + tag,
       Concat({deleting, prose, kQuietWritten})},
      {"a tearline, CHECKTEARLINE",
       cut,
       "Hi.\n--- Reader\n",
       {},
       "Hi.\n" + tag + "\n--- Reader\n",
       testing::kQuietWrittenAboveTearline},
      {"a block above a tearline, CHECKTEARLINE",
       cut,
       "Hi.\n\n" + oldBlock + "\n--- Reader\n",
       {},
       "Hi.\n\n" + oldBlock + "\n--- Reader\n",
       skipped},
      {"an email signature", kConfiguration, "Hi.\n\n-- \nAnn\n", {}, "Hi.\n\n-- \nAnn\n" + tag, kQuietWritten},
      {"an email signature, SIGDASHES",
       dashes,
       "Hi.\n\n-- \nAnn\n",
       {},
       "Hi.\n\n" + tag + "\n-- \nAnn\n",
       testing::kQuietWrittenAboveTearline},
      {"a block above an email signature, SIGDASHES",
       dashes,
       "Hi.\n\n" + oldBlock + "\n-- \nAnn\n",
       {},
       "Hi.\n\n" + oldBlock + "\n-- \nAnn\n",
       skipped},
      {"a block above an email signature, SIGDASHES and /D: the signature stays",
       dashes,
       "Hi.\n\n" + oldBlock + "\n-- \nAnn\n",
       {"/D"},
       "Hi.\n\n" + tag + "\n-- \nAnn\n",
       Concat({deleting, testing::kQuietWrittenAboveTearline})},
      {"two dashes without the blank are no signature, SIGDASHES",
       dashes,
       "Hi.\n--\nAnn\n",
       {},
       "Hi.\n--\nAnn\n" + tag,
       Concat({kQuietPrepare, kQuietLoad, {"Searching tearline.", "Writing..", "Done."}})},
  };
  for (const MessageCase& c : cases) ExpectMessageCase(c);
}

TEST(WrenfldQuietRun, TaglineLayout) {
  struct Case {
    const char* name;
    std::string taglines;
    TextLines written;
  };
  // <> splits an entry into lines, empty ones at either end included. [MERGE] entries join the
  // tagline only while they follow it without a gap: the [COMMENT] makes the next one an orphan,
  // and one before the tagline stays out. " sixth" keeps its blank. Each file has a single entry
  // that can be picked, because neither [COMMENT] nor a stray [MERGE] is chosen on its own;
  // otherwise the random pick would make the result vary. 299 fillers put the quip at entry 300.
  const Case cases[] = {
      {"two breaks, then the Merge entries that follow directly",
       "first<>second<>third\r\n[MERGE]fourth<>fifth\r\n[merge] sixth\r\n[COMMENT]not part\r\n[MERGE]orphan\r\n",
       {"first", "second", "third", "fourth", "fifth", " sixth"}},
      {"breaks at both ends", "<>middle<>\r\n", {"", "middle", ""}},
      {"a Merge entry before the chosen one is not part of it",
       "; c\r\n[MERGE]before\r\nThe quip\r\n[MERGE]last\r\n",
       {"The quip", "last"}},
      {"entry 300 with its Merge entry 301",
       Repeated("[COMMENT]filler\r\n", 299) + "The quip\r\n[MERGE]its second line\r\n",
       {"The quip", "its second line"}},
      {"a cookie line with a break", "<cookie>The quip<>its end\r\n", {"The quip", "its end"}},
  };
  for (const Case& c : cases)
    ExpectQuietRun(c.name, {kConfiguration, c.taglines, kHello, {}}, kHello + AppendedBlock(c.written), kQuietWritten);
}

TEST(WrenfldQuietRun, MessagePreparation) {
  const std::string q = AppendedBlock({"The quip"});
  const TextLines deleting = Concat({{"Deleting existing taglines.."}, kQuietWritten});
  // The marker ends the run before the encoding step, so not even that console line appears.
  const TextLines aborted = {"Aborted."};
  // @QUIT@ counts as a normal end: no list is loaded, the last line is "Done." and the status is
  // 0.
  const TextLines quit = Concat({kQuietPrepare, {"Done."}});
  const std::string longLine = std::string(100000, 'A') + "\n";
  // Without CHECKTEARLINE /D cuts from the old tagline to the end, a tearline below it included.
  // "... one" stays because no custom line follows it, and "...no blank" is not taken for a
  // tagline at all, so no notice is printed. WRF-ABORT is matched without regard to case, from the
  // first column and by its beginning, so WRF-ABORTED works and an indented one does not. The
  // reply is cut at that line, down to nothing if it is the first. The marker is handled before
  // /D, which then deletes nothing.
  const MessageCase cases[] = {
      {"/D cuts an old block and the tearline block below it",
       kConfiguration,
       "top\r\n... old quip\r\n___ Wrenfold v1.58\r\n\r\n--- tear\r\n",
       {"/D"},
       "top\r\n" + q,
       deleting},
      {"/d keeps prose that begins with dots and cuts the block below it",
       kConfiguration,
       "top\n... one\nmid\n\n... two\n___ Wrenfold v1.58\n",
       {"/d"},
       "top\n... one\nmid\n\n" + AppendedBlock({"The quip"}, "\n"),
       deleting},
      {"/D leaves a message without a tagline line",
       kConfiguration,
       "top\r\n...no blank\r\n",
       {"/D"},
       "top\r\n...no blank\r\n" + q,
       deleting},
      {"abort marker in lower case", kConfiguration, "keep\r\nwrf-abort now\r\ngone\r\n", {}, "keep\r\n", aborted},
      {"abort marker on the first line, mixed case", kConfiguration, "Wrf-Abort\r\nall gone\r\n", {}, "", aborted},
      {"abort marker after a 100,000-byte line",
       kConfiguration,
       longLine + "WRF-ABORTED\nrest\n",
       {},
       longLine,
       aborted},
      {"an indented marker is text",
       kConfiguration,
       "keep\r\n WRF-ABORT\r\n",
       {},
       "keep\r\n WRF-ABORT\r\n" + q,
       kQuietWritten},
      {"the abort marker comes before /D",
       kConfiguration,
       "a\r\n... old\r\nWRF-ABORT\r\n",
       {"/D"},
       "a\r\n... old\r\n",
       aborted},
      {"@QUIT@ from DEFAULTTAGFILE", "DEFAULTTAGFILE @QUIT@\r\n", kHello, {}, kHello, quit},
      {"@quit@ in lower case", "DEFAULTTAGFILE @quit@\r\n", kHello, {}, kHello, quit},
      {"/T@quit@ over DEFAULTTAGFILE", kConfiguration, kHello, {"/T@quit@"}, kHello, quit},
  };
  for (const MessageCase& c : cases) ExpectMessageCase(c);
}

TEST(WrenfldQuietRun, MaintenanceWritesNothing) {
  struct Case {
    const char* name;
    TextLines arguments;
    std::string taglines;
    TextLines console;
    int exitCode;  // a maintenance run cut short keeps its text but reports the failure
  };
  // No message is named, so the lines of its preparation are absent and the loading step comes
  // first. The switches work in capitals and in lower case.
  const Case cases[] = {
      {"/M /Q", {"/M", "/Q"}, "The quip\r\n", Concat({kQuietLoad, {"Maintenance ended."}}), 0},
      {"/m /q", {"/m", "/q"}, "The quip\r\n", Concat({kQuietLoad, {"Maintenance ended."}}), 0},
      {"no taglines",
       {"/M", "/Q"},
       "; none\r\n",
       Concat({kQuietLoad, {"wrenfld: No taglines were found!", "Maintenance ended."}}),
       1},
  };
  for (const Case& c : cases) {
    WrenfldScene scene;
    scene.Put("WRENFLD.CFG", kConfiguration);
    scene.Put("T.TAG", c.taglines);
    // The reply is there to show that maintenance leaves it alone; the arguments do not mention
    // it.
    scene.Put("REPLY.MSG", kHello);
    auto result = scene.Run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(ConsoleLines(result), WithBanner(c.console)) << c.name;
    EXPECT_EQ(scene.Changes(), TextLines{}) << c.name;
    // Nothing is written, so nothing is counted either.
    EXPECT_FALSE(testing::FileExists(scene.Path(WrenfldScene::kCountersFile))) << c.name;
  }
}

}  // namespace
}  // namespace wrf
