// The message steps: markers, tearline block, tagline output, and every step under failing file operations.
#include "steps/message_steps.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "testing/dead_runs.h"
#include "testing/fake_ui.h"
#include "testing/file_faults.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::FakeUi;
using testing::ListNames;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// What a tearline block's work file keeps: all after its first line, which
// names the message, and its second, the cut point.
std::string KeptText(const std::string& workFile) {
  // The inner find stops at the end of the first line, the outer one at the end of the second, and
  // the text starts one byte on: "X\n10\n--- t\r\n" gives "--- t\r\n". With fewer than two line
  // ends the outer find yields npos, npos + 1 wraps to 0, and the file comes back whole.
  const std::string bytes = ReadFile(workFile);
  return bytes.substr(bytes.find('\n', bytes.find('\n') + 1) + 1);
}

// CHECKTEARLINE on, as the run has it when it cuts a tearline block.
Settings TearlineSettings() {
  Settings settings;
  settings.checkTearline = true;
  return settings;
}

// The end is put after the last line too, so a trailing "" stands for an empty line at the end:
// {"a", ""} gives "a\r\n\r\n". Text without a final line end has to be spelled out by the caller.
std::string Lines(const std::vector<std::string_view>& lines, std::string_view end = "\r\n") {
  std::string out;
  for (std::string_view line : lines) (out += line) += end;
  return out;
}

// Macros are tokens replaced from a table; usage counts are recorded.
class FakeWriting : public TaglineWriting {
 public:
  std::map<std::string, std::string> macros;
  // Usage is recorded as the stored text, in the order of the calls, so a test can tell it from
  // the expanded text.
  std::vector<std::string> counted;

  std::string ExpandTagline(std::string_view stored) override { return Expand(stored); }
  std::string ExpandMacros(std::string_view text) override { return Expand(text); }
  void CountUsage(std::string_view stored) override { counted.emplace_back(stored); }

 private:
  // Tokens are replaced in the map's sorted order, and a later token is also found inside the
  // value of an earlier one. Within one token the search goes on behind the value just put in, so
  // a value that holds its own token does not loop.
  std::string Expand(std::string_view text) const {
    std::string out(text);
    for (const auto& [token, value] : macros)
      for (std::size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + value.size()))
        out.replace(at, token.size(), value);
    return out;
  }
};

// The table fixes the form: "---" or "-!-" at the very start, then either the end of the line or a
// space. What follows the space is free, even a control character, while a fourth dash or a letter
// straight after the three characters makes it ordinary text.
TEST(IsTearline, Forms) {
  struct Case {
    std::string_view line;
    bool tearline;
  };
  const Case cases[] = {
      {"--- Reader 2.1", true}, {"---", true},   {"-!-", true}, {"-!- x", true},   {"--- ", true},  {"--", false},
      {"---x", false},          {"----", false}, {"", false},   {" --- x", false}, {"-!-!", false}, {"=== x", false},
      {"--- \x01", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTearline(c.line), c.tearline) << "'" << c.line << "'";
}

// Each result is the message up to the first byte of the marker line, with the line ends before it
// untouched. The marker is matched as a prefix, which is why "WRF-ABORTED" counts and the indented
// one does not.
TEST(CheckAbortMarker, CutsAtTheMarkerLineByteForByte) {
  struct Case {
    const char* name;
    std::string bytes;
    bool found;
    std::string result;
  };
  const std::string longLine(300, 'L');
  // The nul case passes its length, as a literal would otherwise end at its first nul: 5 bytes of
  // head, 9 of marker and 2 of line end make 16, and the 5 of the head are what stays.
  const std::vector<Case> cases = {
      {"crlf, lower case", "Hi there,\r\nwrf-abort\r\nrest\r\n", true, "Hi there,\r\n"},
      {"lf", "Hi\nsecond\nWrf-Abort now\nx\n", true, "Hi\nsecond\n"},
      {"cr only", "Hi\rWRF-ABORT\r", true, "Hi\r"},
      {"long lines before it kept whole", longLine + "\r\n" + longLine + "\nWRF-ABORT", true,
       longLine + "\r\n" + longLine + "\n"},
      {"first line", "WRF-ABORTED\r\nmore\r\n", true, ""},
      {"only the first marker counts", "a\nWRF-ABORT 1\nb\nWRF-ABORT 2\n", true, "a\n"},
      {"not at the line start", "a\r\n WRF-ABORT\r\n", false, "a\r\n WRF-ABORT\r\n"},
      {"shorter text", "WRF-ABOR\r\n", false, "WRF-ABOR\r\n"},
      {"nul bytes before it", std::string("a\0b\r\nWRF-ABORT\r\n", 16), true, std::string("a\0b\r\n", 5)},
      {"empty", "", false, ""},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "MSG.TXT", c.bytes);
    // The name is given in lower case while the file is in upper case, so the step has to find it
    // whatever the case. It is also relative, so the test depends on the temporary directory being
    // the current one.
    EXPECT_EQ(CheckAbortMarker("msg.txt"), c.found) << c.name;
    EXPECT_EQ(ReadFile(dir / "MSG.TXT"), c.result) << c.name;
    // One name, in its old spelling, shows that the replacement went onto the existing file and
    // left no temporary beside it.
    EXPECT_EQ(ListNames(dir.path()), "MSG.TXT") << c.name;
  }
}

TEST(CheckAbortMarker, AMessageThatCannotBeReadIsARuntimeError) {
  TempDir dir;
  // FindFirstLine reports the failed open in its error with found still false, so CheckAbortMarker
  // has to look at the error first; otherwise a missing message would pass for one without a
  // marker.
  EXPECT_THROW(CheckAbortMarker("missing.msg"), RuntimeError);
}

// This has to equal the default customLine of Settings: tests below pass a plain Settings{} and
// expect blocks ending in this line to be recognised.
constexpr std::string_view kCustom = "___ Wrenfold v1.58";

// Replies with Wrenfold's own tagline blocks and with prose that only looks like one.
struct BlockCase {
  // The cases fill these members by position and leave off the trailing ones. A new member belongs
  // at the end with a default, since the neighbouring bools would take a shifted value without
  // complaint.
  const char* name;
  std::string bytes;
  std::string afterDelete;   // the message after /D
  bool hasTagline;           // what MessageHasTagline answers
  bool proseNotice = false;  // /D says it left a "... " line of the user's alone
  bool signatureDashes = false;
  // What the settings hold, macros unexpanded. The message in bytes has the expanded form, so a
  // case can check that the two are still matched.
  std::string customLine = std::string(kCustom);
};

// Both the deletion and the query run over these cases, so the two steps are held to the same idea
// of a block. A case with hasTagline false must therefore have afterDelete equal to bytes.
std::vector<BlockCase> BlockCases() {
  const std::string custom(kCustom);
  const std::string longLine(400, 'w');
  // A block goes from its first "... " line on, and the empty line above it stays: "Hello\r\n\r\n"
  // keeps 9 bytes. In the signature case with SIGDASHES the block begins at byte 3 and the
  // signature at 29, so bytes 0 to 2 are joined to those from 29 on, and the empty line between
  // custom line and signature goes with the block. Other text below the custom line makes the
  // whole thing the user's own.
  return {
      {"no tagline line", "Hello\r\n...no blank\r\n.. two dots\r\n", "Hello\r\n...no blank\r\n.. two dots\r\n", false},
      {"a block at the end", "Hello\r\n\r\n... old one\r\n" + custom + "\r\n", "Hello\r\n\r\n", true},
      {"a block of three lines, blank lines and a tearline block",
       "Hello\r\n\r\n... one\r\n... two\r\n... three\r\n" + custom + "\r\n\r\n--- tear\r\n * Origin: x\r\n",
       "Hello\r\n\r\n", true},
      {"the block on the first line", "... x\r\n" + custom + "\r\n", "", true},
      {"a long line before it kept whole", longLine + "\n... t\n" + custom + "\n", longLine + "\n", true},
      {"no final line end", "a\r\n... t\r\n" + custom, "a\r\n", true},
      {"prose before a real block stays", "a\n... and then\nb\n\n... q\n" + custom + "\n", "a\n... and then\nb\n\n",
       true},
      {"prose in the middle", "a\n... and then the cafe closed.\nb\n-- \nAnn\n",
       "a\n... and then the cafe closed.\nb\n-- \nAnn\n", false, true},
      {"prose on the last line", "a\n... and so on", "a\n... and so on", false, true},
      {"text after the custom line", "a\n... t\n" + custom + "\nmore of my text\n",
       "a\n... t\n" + custom + "\nmore of my text\n", false, true},
      {"a custom line of someone else", "a\n... t\n___ Other v2\n", "a\n... t\n___ Other v2\n", false, true},
      {"an email signature after the block stays, with SIGDASHES", "a\n\n... t\n" + custom + "\n\n-- \nAnn\n",
       "a\n\n-- \nAnn\n", true, false, true},
      {"an email signature after the block, without SIGDASHES", "a\n\n... t\n" + custom + "\n\n-- \nAnn\n",
       "a\n\n... t\n" + custom + "\n\n-- \nAnn\n", false, true},
      {"a custom line with macros", "a\n... t\n___ Wrenfold v1.58 from Ann, 05-Mar-94.\n", "a\n", true, false, false,
       custom + " from @FIRST@, @D@."},
      {"a custom line with macros, other text between", "a\n... t\n___ Wrenfold v1.58 to Bob!\n",
       "a\n... t\n___ Wrenfold v1.58 to Bob!\n", false, true, false, custom + " from @FIRST@."},
  };
}

Settings BlockSettings(const BlockCase& c) {
  Settings settings;
  settings.customLine = c.customLine;
  settings.signatureDashes = c.signatureDashes;
  return settings;
}

TEST(DeleteOldTagline, RemovesOnlyABlockWrenfoldWrote) {
  StandIns standIns;
  TempDir dir;
  for (const BlockCase& c : BlockCases()) {
    WriteFile(dir / "m.msg", c.bytes);
    FakeUi ui;
    DeleteOldTagline("m.msg", BlockSettings(c), standIns, ui);
    EXPECT_EQ(ReadFile(dir / "m.msg"), c.afterDelete) << c.name;
    EXPECT_EQ(ListNames(dir.path()), "m.msg") << c.name;
    // Outside a quiet run FakeUi collects the notice among its errors. DeleteOldTagline shows it
    // just when no block was found, so prose above a real block, which stays as well, brings no
    // notice.
    EXPECT_EQ(ui.errors.size(), c.proseNotice ? 1u : 0u) << c.name;
  }
}

TEST(MessageHasTagline, RecognisesOnlyABlockWrenfoldWrote) {
  StandIns standIns;
  TempDir dir;
  for (const BlockCase& c : BlockCases()) {
    WriteFile(dir / "m", c.bytes);
    EXPECT_EQ(MessageHasTagline("m", BlockSettings(c), standIns), c.hasTagline) << c.name;
  }
  struct Case {
    const char* name;
    std::string bytes;
    bool has;
  };
  const std::string custom(kCustom);
  // The 255 letters put "... q" where a reader that cut lines at that length would begin a new
  // one; as it is part of the same line, there is no tagline. A bare "... " does count, as an
  // empty piece of an entry is written that way.
  const std::vector<Case> cases = {
      {"dots then letter", "...Quip\r\n" + custom + "\r\n", false},
      {"indented", " ... Quip\r\n" + custom + "\r\n", false},
      {"only the prefix", "... \r\n" + custom, true},
      {"the skipped rest of a long line is no line of its own", std::string(255, 'a') + "... q\n" + custom + "\n",
       false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "m", c.bytes);
    EXPECT_EQ(MessageHasTagline("m", Settings{}, standIns), c.has) << c.name;
  }
  // FindTaglineBlock answers an empty search when the open fails, so an unreadable message counts
  // as one without a block and nothing is raised.
  EXPECT_FALSE(MessageHasTagline("missing", Settings{}, standIns));
}

TEST(DeleteOldTagline, QuietLinesAndSilentFailure) {
  StandIns standIns;
  TempDir dir;
  // With true the FakeUi acts as a quiet run: texts go to consoleLines and errors stays empty.
  FakeUi ui(true);
  DeleteOldTagline("missing.msg", Settings{}, standIns, ui);
  // The line is printed before the message is looked at, so it appears even for a missing file;
  // the failure itself adds nothing to it.
  EXPECT_EQ(ui.consoleLines, std::vector<std::string>{"Deleting existing taglines.."});
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_EQ(ListNames(dir.path()), "");

  WriteFile(dir / "m", "... and then it rained.\nThe end.\n");
  FakeUi quiet(true);
  DeleteOldTagline("m", Settings{}, standIns, quiet);
  EXPECT_EQ(quiet.consoleLines, (std::vector<std::string>{"Deleting existing taglines..",
                                                          "A line beginning with \"... \" is your own text: nothing "
                                                          "deleted."}));
  EXPECT_TRUE(quiet.errors.empty()) << "a quiet run goes on";
  EXPECT_EQ(ReadFile(dir / "m"), "... and then it rained.\nThe end.\n");
}

// The names in the message's directory besides the message itself.
std::vector<std::string> OtherFiles(const TempDir& dir, std::string_view message) {
  // The order of a directory iteration is unspecified, so a caller may rely on the first name just
  // where at most one is expected.
  std::vector<std::string> others;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename() != message) others.push_back(entry.path().filename().string());
  return others;
}

// Head and block are joined, cut apart and put back, and the result must be the original byte for
// byte. The block is therefore carried as raw bytes: its nuls, a missing final line end and a
// closing Ctrl-Z all have to survive the work file.
TEST(CutTearline, MovesTheBlockBesideTheMessageAndRestoreBringsItBack) {
  struct Case {
    const char* name;
    std::string head;
    std::string block;  // empty: no tearline
  };
  const std::vector<Case> cases = {
      {"reader tearline", "Hello\r\n\r\nBye\r\n", "--- Reader 2.1\r\n * Origin: somewhere (1:2/3)\r\n"},
      {"bare dashes", "x\r\n", "---\r\n"},
      {"bang form", "x\n", "-!- y\n"},
      {"first line", "", "--- x\r\nmore\r\n"},
      {"first of two tearlines", "a\r\n", "--- one\r\nb\r\n--- two\r\n"},
      {"lf, no final line end", "a\nb\n", "--- t\norigin"},
      {"cr only", "a\rb\r", "--- t\rc\r"},
      {"long lines on both sides", std::string(300, 'h') + "\r\n", "--- " + std::string(500, 't') + "\r\n"},
      {"nul bytes", std::string("a\0\r\n", 4), std::string("--- \0\xFF\r\n", 8)},
      {"ctrl-z at the end stays with the block", "a\r\n", "--- t\r\n\x1A"},
      {"no tearline", "a\r\n--\r\n---x\r\n", ""},
  };
  for (const Case& c : cases) {
    // A new directory for each case, so that the other files counted below are this case's alone.
    TempDir dir;
    std::string original = c.head + c.block;
    WriteFile(dir / "REPLY.MSG", original);
    RunState state;
    FakeUi ui;
    CutTearline("reply.msg", TearlineSettings(), state, ui);
    EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), c.head) << c.name;
    EXPECT_TRUE(ui.errors.empty()) << c.name;
    // The search comes before the work file is created, so a message without a tearline leaves no
    // file and no name in the state.
    if (c.block.empty()) {
      EXPECT_EQ(state.tearlineFile, "") << c.name;
      EXPECT_TRUE(OtherFiles(dir, "REPLY.MSG").empty()) << c.name;
    } else {
      // The assertion ends the test before a work file that is not there would be read by name.
      ASSERT_EQ(OtherFiles(dir, "REPLY.MSG").size(), 1u) << c.name;
      // CutTearline is given a relative name but stores an absolute one, so that the block is
      // still found if the current directory changes before the restore.
      EXPECT_EQ(std::filesystem::path(state.tearlineFile).parent_path(), dir.path()) << c.name;
      EXPECT_EQ(KeptText(state.tearlineFile), c.block) << c.name;
    }
    // This runs for the case without a tearline too: with no name in the state RestoreTearline
    // returns at once, and the message must stay as it was.
    RestoreTearline("reply.msg", state, ui);
    EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), original) << c.name;
    EXPECT_EQ(state.tearlineFile, "") << c.name;
    EXPECT_EQ(ListNames(dir.path()), "REPLY.MSG") << c.name;
    EXPECT_EQ(ui.openNotices, 0) << c.name;
  }
}

TEST(CutTearline, NoticesAndConsoleTexts) {
  TempDir dir;
  WriteFile(dir / "m", "a\r\n--- t\r\n");
  RunState state;
  FakeUi ui(true);
  CutTearline("m", TearlineSettings(), state, ui);
  RestoreTearline("m", state, ui);
  EXPECT_EQ(ui.consoleLines, (std::vector<std::string>{"Searching tearline.", "Adding text after tearline."}));
  ASSERT_EQ(ui.notices.size(), 2u);
  EXPECT_EQ(ui.notices[0].text, "   Searching Tearline...");
  EXPECT_EQ(ui.notices[1].text, "   Adding text after tear...");
  EXPECT_EQ(ui.notices[0].dialog, DialogId::kTearlineSearch);
  EXPECT_EQ(ui.notices[1].dialog, DialogId::kTearlineAdd);
  EXPECT_EQ(ui.events.back(), "hide-cursor");
}

TEST(CutTearline, MissingMessage) {
  TempDir dir;
  RunState state;
  FakeUi ui;
  CutTearline("gone.msg", TearlineSettings(), state, ui);
  EXPECT_EQ(ui.errors, std::vector<std::string>{"Cannot open gone.msg !"});
  // The notice is opened before the message is searched, so the early return has to close it
  // again.
  EXPECT_EQ(ui.openNotices, 0);
  EXPECT_EQ(ListNames(dir.path()), "");
}

// The block must be whole on disk before the message is cut, so a failure at any of these points
// has to leave the message complete. The error text tells which stage was reached.
TEST(CutTearline, EachFailureHasItsMessageAndLeavesTheMessageWhole) {
  struct Case {
    const char* name;
    files::Operation kind;
    int nth;  // the nth operation of that kind fails
    std::string error;
  };
  // The opens come in a fixed order: the search reads the message, the work file is created, the
  // message's line end is looked at, and the message is opened again to copy the block. A further
  // open in CutTearline or the helpers it calls shifts these numbers.
  const std::vector<Case> cases = {
      {"message cannot be opened", files::Operation::kOpen, 1, "Cannot open m !"},
      {"work file cannot be created", files::Operation::kOpen, 2, "Cannot write temportal file TEMP.WRF !"},
      // (the third open only looks at the message's line end for the work file)
      {"message cannot be read for the block", files::Operation::kOpen, 4, "Cannot read m !"},
      {"block cannot be written", files::Operation::kWrite, 1, "Cannot write temportal file TEMP.WRF !"},
      {"block cannot be synced", files::Operation::kFsync, 1, "Cannot write temportal file TEMP.WRF !"},
      {"message cannot be replaced", files::Operation::kRename, 1, "Cannot truncate m"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "m", "a\r\n--- t\r\n");
    RunState state;
    FakeUi ui;
    int seen = 0;
    // The count goes up just for operations of the wanted kind, since && stops before ++seen for
    // others. It passes nth after one hit, so a single operation fails and the clean-up that
    // follows can work.
    files::SetFaultHook([&](files::Operation op) { return op == c.kind && ++seen == c.nth; });
    CutTearline("m", TearlineSettings(), state, ui);
    // The hook refers to seen and c, so it is taken off before they go out of scope.
    files::SetFaultHook(nullptr);
    EXPECT_EQ(ui.errors, std::vector<std::string>{c.error}) << c.name;
    EXPECT_EQ(ReadFile(dir / "m"), "a\r\n--- t\r\n") << c.name;
    // The work file is removed by the destructor of WorkFile, as its name is handed over by Keep()
    // only after the cut has succeeded; for the same reason the state below names no file.
    EXPECT_EQ(ListNames(dir.path()), "m") << c.name;
    EXPECT_EQ(state.tearlineFile, "") << c.name;
    EXPECT_EQ(ui.openNotices, 0) << c.name;
  }
}

TEST(RestoreTearline, NothingWhenNothingWasCut) {
  TempDir dir;
  WriteFile(dir / "m", "a\r\n");
  RunState state;
  FakeUi ui;
  RestoreTearline("m", state, ui);
  // The empty name is checked before the notice is opened, so a run that cut nothing shows
  // nothing.
  EXPECT_TRUE(ui.events.empty());
  EXPECT_EQ(ReadFile(dir / "m"), "a\r\n");
}

// A put-back that fails says what failed, once, and where the block is; the
// end of the run, which puts the reply back again, says nothing more.
TEST(RestoreTearline, AFailedPutBackSaysWhatFailedOnce) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> spoil;  // after the cut
    std::string failure;
  };
  const Case cases[] = {
      {"the message is gone", [](const TempDir& dir) { std::filesystem::remove(dir / "m"); }, "Cannot open m !"},
      {"the message cannot be replaced",
       [](const TempDir&) {
         // Each rename fails, not just one: RestoreTearline makes a second attempt by itself, and
         // a fault that hit a single rename would be made good by it.
         files::SetPathFaultHook(
             [](const files::FileCall& call) { return call.op == files::Operation::kRename ? EIO : 0; });
       },
       "Cannot write m !"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "m", "a\r\n--- t\r\n");
    RunState state;
    FakeUi ui;
    CutTearline("m", TearlineSettings(), state, ui);
    // Copied now, because a failed restore clears the name in the state.
    const std::string block = state.tearlineFile;
    // The fault comes after the cut, which needs a working rename of its own.
    c.spoil(dir);
    RestoreTearline("m", state, ui);
    // Stands for the put-back at the end of the run. The first call has cleared the name, so this
    // one returns before any notice, and the list of errors below must not grow.
    RestoreTearline("m", state, ui);
    files::SetPathFaultHook(nullptr);
    EXPECT_EQ(ui.errors, (std::vector<std::string>{"The tearline block is kept in " + block, c.failure})) << c.name;
    EXPECT_EQ(KeptText(block), "--- t\r\n") << c.name;
  }
}

TEST(RestoreTearline, AMissingWorkFileIsReported) {
  TempDir dir;
  WriteFile(dir / "m", "a\r\n");
  RunState state;
  // The message itself exists, so the restore gets past its first check and fails on reading the
  // work file. As that file does not exist either, no "kept in" notice may name it.
  const std::string gone = dir / ".m.tear-gone";
  state.tearlineFile = gone;
  FakeUi ui;
  RestoreTearline("m", state, ui);
  EXPECT_EQ(ui.errors, std::vector<std::string>{"Cannot read " + gone + " !"});
  EXPECT_EQ(ReadFile(dir / "m"), "a\r\n");
  EXPECT_EQ(ListNames(dir.path()), "m");
}

struct TaglineCase {
  const char* name;
  std::string message;  // "<none>": the file does not exist
  std::vector<Tagline> entries;
  // Counted from 1, so 1 is entries[0]; 0 would mean that nothing was chosen.
  std::uint16_t chosen;
  std::string expected;  // the whole file afterwards
  bool importMode = false;
  bool signatureWritten = false;
  bool checkTearline = false;
};

TaglineList ListOf(const std::vector<Tagline>& entries) {
  TaglineList list;
  list.entries = entries;
  return list;
}

TEST(WriteTagline, Layouts) {
  const Tagline plain{"Plain quip.", TaglineKind::kNormal};
  const Tagline merge{"and more", TaglineKind::kMerge};
  // The fillers take numbers 1 to 299, which puts the two entries added next at 300 and 301,
  // beyond what one byte can hold. Choosing 300 brings its continuation along; choosing 301 writes
  // that one alone, as the kind of the chosen entry itself is not looked at.
  std::vector<Tagline> three00(299, Tagline{"filler", TaglineKind::kNormal});
  three00.push_back({"Number 300", TaglineKind::kNormal});
  three00.push_back({"Number 301", TaglineKind::kMerge});
  const std::string custom = "___ Wrenfold v1.58";
  // Breaks are counted in the stored text and split in the expanded one. "a<<>>b" counts 2, since
  // removing the inner "<>" joins another, but after "a<" the rest ">b" holds none and the
  // splitting stops. "@X@ and<>end" counts 1 and expands to "p<>q and<>end", so it is split once,
  // into "p" and "q and<>end".
  const std::vector<TaglineCase> cases = {
      {"appended with an empty line and the custom line",
       "Text.\r\n",
       {plain},
       1,
       Lines({"Text.", "", "... Plain quip.", custom})},
      {"lf message keeps lf", "Text.\n", {plain}, 1, Lines({"Text.", "", "... Plain quip.", custom}, "\n")},
      {"a message without any line end gets this system's",
       "Text.",
       {plain},
       1,
       Lines({"Text.", "", "... Plain quip.", custom}, "\n")},
      {"closing ctrl-z dropped", "Text.\r\n\x1A", {plain}, 1, Lines({"Text.", "", "... Plain quip.", custom})},
      {"two breaks give three lines, merges follow directly",
       "T\r\n",
       {{"one<>two<>three", TaglineKind::kNormal}, merge, {"m2<>m3", TaglineKind::kMerge}, plain},
       1,
       Lines({"T", "", "... one", "... two", "... three", "... and more", "... m2", "... m3", custom})},
      {"a merge after the list end is not there",
       "T\r\n",
       {plain, plain},
       2,
       Lines({"T", "", "... Plain quip.", custom})},
      {"a normal entry stops the continuation",
       "T\r\n",
       {plain, plain, merge},
       1,
       Lines({"T", "", "... Plain quip.", custom})},
      {"entry 300 with its merge 301", "T\r\n", three00, 300,
       Lines({"T", "", "... Number 300", "... Number 301", custom})},
      {"entry 301 alone", "T\r\n", three00, 301, Lines({"T", "", "... Number 301", custom})},
      {"joined breaks: surplus writes nothing more",
       "T\r\n",
       {{"a<<>>b", TaglineKind::kNormal}},
       1,
       Lines({"T", "", "... a<", "... >b", custom})},
      {"empty pieces", "T\r\n", {{"<>", TaglineKind::kNormal}}, 1, Lines({"T", "", "... ", "... ", custom})},
      {"macro brings a break: only counted breaks split",
       "T\r\n",
       {{"@X@ and<>end", TaglineKind::kNormal}},
       1,
       Lines({"T", "", "... p", "... q and<>end", custom})},
      {"checkTearline adds an empty line",
       "T\r\n",
       {plain},
       1,
       Lines({"T", "", "... Plain quip.", custom, ""}),
       false,
       false,
       true},
      {"import mode without signature: the file anew",
       "Old text\nmore\n",
       {plain},
       1,
       Lines({"", "... Plain quip.", custom}, "\n"),
       true},
      {"import mode, new file: this system's line end",
       "<none>",
       {plain},
       1,
       Lines({"", "... Plain quip.", custom}, "\n"),
       true},
      {"import mode after a signature: appended",
       "-- sig\r\n",
       {plain},
       1,
       Lines({"-- sig", "", "... Plain quip.", custom}),
       true,
       true},
      {"nul bytes of the message kept",
       std::string("a\0b\r\n", 5),
       {plain},
       1,
       std::string("a\0b\r\n", 5) + Lines({"", "... Plain quip.", custom})},
  };
  for (const TaglineCase& c : cases) {
    TempDir dir;
    if (c.message != "<none>") WriteFile(dir / "R.MSG", c.message);
    TaglineList list = ListOf(c.entries);
    Settings settings;
    settings.checkTearline = c.checkTearline;
    RunOptions options;
    options.importMode = c.importMode;
    RunState state;
    state.chosenIndex = c.chosen;
    state.signatureWritten = c.signatureWritten;
    FakeWriting writing;
    // The value holds a break of its own, which must not add to the number of lines the stored
    // text asks for.
    writing.macros["@X@"] = "p<>q";
    FakeUi ui;
    WriteTagline("R.MSG", list, settings, options, state, writing, ui);
    EXPECT_EQ(ReadFile(dir / "R.MSG"), c.expected) << c.name;
    // One count for the chosen entry, by its stored text; the continuations written with it are
    // not counted.
    EXPECT_EQ(writing.counted, std::vector<std::string>{std::string(c.entries[c.chosen - 1].text)}) << c.name;
    EXPECT_EQ(ListNames(dir.path()), "R.MSG") << c.name;
  }
}

TEST(WriteTagline, MacrosInTaglineAndCustomLineNoticeAndSound) {
  TempDir dir;
  WriteFile(dir / "m", "x\r\n");
  TaglineList list = ListOf({{"Hi @N@<>bye", TaglineKind::kNormal}});
  Settings settings;
  settings.customLine = "___ @N@'s reader";
  RunState state;
  state.chosenIndex = 1;
  FakeWriting writing;
  writing.macros["@N@"] = "Nina";
  FakeUi ui(true);
  WriteTagline("m", list, settings, RunOptions{}, state, writing, ui);
  // The break splits the entry after its macro is expanded, and the custom line goes through the
  // macros as well but gets no "... " in front.
  EXPECT_EQ(ReadFile(dir / "m"), Lines({"x", "", "... Hi Nina", "... bye", "___ Nina's reader"}));
  EXPECT_EQ(writing.counted, std::vector<std::string>{"Hi @N@<>bye"}) << "the stored text is counted";
  ASSERT_EQ(ui.notices.size(), 1u);
  EXPECT_EQ(ui.notices[0].text, "          Writing...");
  EXPECT_EQ(ui.consoleLines, std::vector<std::string>{"Writing.."});
  EXPECT_EQ(ui.sounds, std::vector<SoundEvent>{SoundEvent::kSave});
  EXPECT_EQ(ui.openNotices, 0);
}

TEST(WriteTagline, NothingForTheNullDeviceOrWithoutAChoice) {
  struct Case {
    const char* name;
    std::string messageFile;
    std::uint16_t chosen;
  };
  const std::vector<Case> cases = {
      {"maintenance mode", "NUL", 1},
      {"null device in lower case", "nul", 1},
      {"nothing chosen", "m", 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "m", "x\r\n");
    TaglineList list = ListOf({{"t", TaglineKind::kNormal}});
    RunOptions options;
    // In import mode a write would begin the file anew, so if the step went on with nothing
    // chosen, the old text of "m" would be gone.
    options.importMode = true;
    RunState state;
    state.chosenIndex = c.chosen;
    FakeWriting writing;
    FakeUi ui;
    WriteTagline(c.messageFile, list, Settings{}, options, state, writing, ui);
    EXPECT_EQ(ReadFile(dir / "m"), "x\r\n") << c.name;
    EXPECT_TRUE(writing.counted.empty()) << c.name;
    // The step returns before it counts, opens its notice or plays a sound, so no event at all may
    // be recorded.
    EXPECT_TRUE(ui.events.empty()) << c.name;
  }
}

// The order matters: the tagline is appended at the end of the message, so the block has to be out
// before it is written and go back after. The empty line above the block comes from WriteTagline,
// not from the restore.
TEST(MessageSteps, CutWriteRestoreEndsWithTheTearlineBlock) {
  TempDir dir;
  WriteFile(dir / "m", "Dear Al,\r\nSee you.\r\n--- Reader 2.1\r\n");
  TaglineList list = ListOf({{"Quip.", TaglineKind::kNormal}});
  Settings settings;
  settings.checkTearline = true;
  RunState state;
  state.chosenIndex = 1;
  FakeWriting writing;
  FakeUi ui;
  CutTearline("m", TearlineSettings(), state, ui);
  WriteTagline("m", list, settings, RunOptions{}, state, writing, ui);
  RestoreTearline("m", state, ui);
  EXPECT_EQ(ReadFile(dir / "m"),
            Lines({"Dear Al,", "See you.", "", "... Quip.", "___ Wrenfold v1.58", "", "--- Reader 2.1"}));
  EXPECT_EQ(ListNames(dir.path()), "m");
}

// ---- A block left by a killed run

// The work file a run killed after cutting at `cutAt` leaves beside "m".
std::string LeftBlock(const TempDir& dir, std::uint64_t cutAt, const std::string& block) {
  return testing::KeptBlockOfDeadRun(dir / "m", cutAt, block);
}

TEST(RecoverTearline, ABlockOfAKilledRunGoesBackOrIsReported) {
  const std::string head = "Dear Al,\r\n";
  const std::string block = "--- R 1\r\n";
  const std::string tagline = "\r\n... Q\r\n___ W\r\n\r\n";
  struct Case {
    const char* name;
    std::string message;  // as the killed run left it
    std::string after;
    bool kept;  // the block stays in its work file, reported
  };
  // The cut point is 10 and the block has 9 bytes. With 19 bytes in the message the block is found
  // at 10 and its work file goes. With 10, or 28 after the tagline, it is found neither at 10 nor
  // at the end, so it is appended. With 37 it is found at 28, the end. A message of 6 bytes is
  // shorter than the cut point, so it was changed and the block stays in its file.
  const Case cases[] = {
      {"killed before the cut was made", head + block, head + block, false},
      {"killed while the block was written", head + block, head + block, false},
      {"killed after the cut", head, head + block, false},
      {"killed after the tagline was written", head + tagline, head + tagline + block, false},
      {"killed after the block was put back", head + tagline + block, head + tagline + block, false},
      {"the message was cut shorter since", "Dear\r\n", "Dear\r\n", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "m", c.message);
    // The flag hangs on the case's name, so the two texts must be changed together. Its work file
    // holds just "--- ", which the message still has at byte 10; whether it is taken as complete
    // or as torn, it is removed and nothing is appended.
    const bool partial = std::string_view(c.name) == "killed while the block was written";
    const std::string left = LeftBlock(dir, head.size(), partial ? block.substr(0, 4) : block);
    RunState state;
    FakeUi ui(true);
    RecoverTearline("m", state, ui);
    EXPECT_EQ(ReadFile(dir / "m"), c.after) << c.name;
    EXPECT_EQ(OtherFiles(dir, "m").size(), c.kept ? 1u : 0u) << c.name;
    const auto told =
        std::find(ui.consoleLines.begin(), ui.consoleLines.end(), "The tearline block is kept in " + left);
    EXPECT_EQ(told != ui.consoleLines.end(), c.kept) << c.name << ": reported in one line, and the run goes on";
    EXPECT_EQ(ui.errors, std::vector<std::string>{}) << c.name;
    EXPECT_FALSE(ui.fatalExit) << c.name;
  }
}

// What looks like a block of a killed run and is not this user's, or not this
// message's, never reaches the message and is left where it is.
TEST(RecoverTearline, TakesUpOnlyItsOwnBlocks) {
  // These 10 bytes end exactly at the cut point used below, so a planted block that was taken up
  // would count as missing and be appended. Any wrong acceptance thus shows as a changed message.
  const std::string head = "Dear Al,\r\n";
  struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> plant;  // the planted entry's path
    bool reported;                                     // "The tearline block is kept in" said for it
  };
  const Case cases[] = {
      {"a link to a private file",
       [](const TempDir& dir) {
         WriteFile(dir / "secret", "--- root's own\r\n");
         const std::string name = testing::DeadRunBlockName(dir / "m");
         std::filesystem::create_symlink(dir / "secret", name);
         return name;
       },
       false},
      {"a plain file without the first line",
       [](const TempDir& dir) {
         const std::string name = testing::DeadRunBlockName(dir / "m");
         WriteFile(name, " * Origin: planted (1:2/3)\r\n");
         return name;
       },
       false},
      {"a block of ours with mode 0644",
       [](const TempDir& dir) {
         // A block that is valid in all else, so that the mode alone decides; the cases with
         // another owner and a second link are built in the same way.
         const std::string name = LeftBlock(dir, 10, "--- R 1\r\n");
         ::chmod(name.c_str(), 0644);
         return name;
       },
       false},
      {"a block of another user",
       [](const TempDir& dir) {
         const std::string name = LeftBlock(dir, 10, "--- R 1\r\n");
         // Giving a file away succeeds for root and fails for other users, and both results are
         // expected here. Without root the file keeps its owner, which is why the loop then skips
         // the rest of this case.
         EXPECT_EQ(::chown(name.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) == 0, ::geteuid() == 0);
         return name;
       },
       false},
      {"a block with a second link",
       [](const TempDir& dir) {
         const std::string name = LeftBlock(dir, 10, "--- R 1\r\n");
         std::filesystem::create_hard_link(name, dir / "other");
         return name;
       },
       false},
      {"a block of ours for the message the name had before",
       [](const TempDir& dir) {
         // The block is tied to the file that "m" names at this moment. The rename then puts
         // another file with the same bytes under that name, so the identity differs and nothing
         // else. The order must stay: a block made after the rename would belong to the new file.
         const std::string name = LeftBlock(dir, 10, "--- R 1\r\n");
         WriteFile(dir / "new", "Dear Al,\r\n");
         std::filesystem::rename(dir / "new", dir / "m");
         return name;
       },
       true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "m", head);
    const std::string planted = c.plant(dir);
    if (std::string_view(c.name) == "a block of another user" && ::geteuid() != 0) continue;
    const std::string before = ReadFile(planted);
    RunState state;
    FakeUi ui(true);
    RecoverTearline("m", state, ui);
    EXPECT_EQ(ReadFile(dir / "m"), head) << c.name;
    // The status is taken of the entry itself, so for the planted link it is the link that must
    // still be there, not its target.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(planted))) << c.name << ": left alone";
    EXPECT_EQ(ReadFile(planted), before) << c.name;
    EXPECT_EQ(state.tearlineFile, "") << c.name;
    const auto told =
        std::find(ui.consoleLines.begin(), ui.consoleLines.end(), "The tearline block is kept in " + planted);
    EXPECT_EQ(told != ui.consoleLines.end(), c.reported) << c.name;
    EXPECT_EQ(ui.errors, std::vector<std::string>{}) << c.name;
  }
}

// ---- Failing file operations

struct Outcome {
  // The two members are judged as a pair: they tell together whether the block is in the message,
  // in its work file, or in neither.
  std::string message;
  std::string workFileContent;  // "" when no work file is left
};

// The work file a step left for later: the one it still holds, or the one it told the user of.
std::string NamedWorkFile(const RunState& state, const FakeUi& ui) {
  // A name still in the state comes first. After a failed restore the state is cleared, and the
  // name is then in the notice, which is among the errors or, in a quiet run, the console lines.
  if (!state.tearlineFile.empty()) return state.tearlineFile;
  const std::string told = "The tearline block is kept in ";
  for (const auto* lines : {&ui.errors, &ui.consoleLines})
    for (const std::string& line : *lines)
      if (line.starts_with(told)) return line.substr(told.size());
  return {};
}

Outcome Observe(const TempDir& dir, const RunState& state, const FakeUi& ui) {
  std::vector<std::string> others = OtherFiles(dir, "m");
  Outcome outcome{ReadFile(dir / "m"), ""};
  if (!others.empty()) outcome.workFileContent = KeptText(dir / others[0]);
  EXPECT_LE(others.size(), 1u) << "at most the tearline block's work file is left";
  // This holds both ways: a file left behind without being named fails, and so does a name given
  // when no file is left.
  EXPECT_EQ(others.empty() ? "" : dir / others[0], NamedWorkFile(state, ui)) << "a work file left is the one named";
  return outcome;
}

struct FaultCase {
  const char* name;
  bool onlyReads;  // the step must change no file at all
  std::function<void(const TempDir&, RunState&)> prepare;
  std::function<void(RunState&, Ui&)> step;
  std::vector<Outcome> allowed;  // the first is the outcome without faults
};

// A first run without faults counts the step's file calls, and the fault patterns are built from
// that number. Each pattern then gets a fresh directory and state, so that one failure cannot
// affect the next.
void RunUnderEveryFault(const FaultCase& c) {
  // A step may end by either of these exceptions when a file operation fails, and the files it
  // leaves are still checked. An exception of another type is not caught and fails the test.
  auto runCatching = [&](RunState& state, Ui& ui) {
    try {
      c.step(state, ui);
    } catch (const ProgramExit&) {
    } catch (const RuntimeError&) {
    }
  };
  // What the file seam saw: the reply is only ever replaced by a rename onto
  // it, never opened for writing in place; a step that only reads writes nothing.
  auto expectSeam = [&](const testing::FileCalls& calls, const TempDir& dir, const std::string& run) {
    EXPECT_FALSE(testing::OpenedForWriting(calls, dir / "m"))
        << c.name << ", " << run << ": the reply written in place";
    if (c.onlyReads) {
      EXPECT_FALSE(testing::ChangesAnyFile(calls)) << c.name << ", " << run << ": a file changed";
    }
  };
  // Message and work file have to match the same allowed outcome. For CutTearline the head with
  // the block kept, or the whole message with no work file, will do; the head without a work file,
  // a lost block, matches neither.
  auto matches = [&](const Outcome& seen) {
    for (const Outcome& ok : c.allowed)
      if (seen.message == ok.message && seen.workFileContent == ok.workFileContent) return true;
    return false;
  };
  // Both manners of run are needed, since the place of a kept block is told through a different
  // channel in each.
  for (bool quiet : {false, true}) {
    int operations;
    {
      TempDir dir;
      RunState state;
      c.prepare(dir, state);
      FakeUi ui(quiet);
      const testing::FileCalls calls = testing::RecordFileCalls([&] { runCatching(state, ui); });
      operations = static_cast<int>(calls.size());
      expectSeam(calls, dir, "without faults");
      // A step that changes the message must end in a rename onto it when nothing fails; this
      // keeps the check against writing in place from passing because the step did nothing.
      EXPECT_EQ(testing::RenamedOnto(calls, dir / "m"), !c.onlyReads) << c.name << ": the reply replaced";
      Outcome seen = Observe(dir, state, ui);
      EXPECT_EQ(seen.message, c.allowed[0].message) << c.name << ": without faults";
      EXPECT_EQ(seen.workFileContent, c.allowed[0].workFileContent) << c.name << ": without faults";
      EXPECT_GT(operations, 0) << c.name;
    }
    for (const testing::FaultPattern& pattern : testing::FaultPatterns(operations)) {
      TempDir dir;
      RunState state;
      // The files are set up before the fault is armed, so the pattern falls on the calls of the
      // step itself.
      c.prepare(dir, state);
      FakeUi ui(quiet);
      {
        // The fault lasts as long as this object. Its recorded calls are read inside the block,
        // and the block ends before the outcome is read from disk.
        auto fault = pattern.arm();
        runCatching(state, ui);
        expectSeam(fault->calls(), dir, pattern.name);
      }
      Outcome seen = Observe(dir, state, ui);
      EXPECT_TRUE(matches(seen)) << c.name << (quiet ? ", quiet" : "") << ": " << pattern.name << "; message '"
                                 << seen.message << "', work file '" << seen.workFileContent << "'";
    }
  }
}

TEST(MessageStepsUnderFaults, MessageIsOldOrNewAndTheBlockIsNeverLost) {
  StandIns standIns;
  const std::string head = "Hello,\nbye\n";
  const std::string block = "--- R 1\n * Origin: x\n";
  const std::string tagged = head + Lines({"", "... Q", "___ Wrenfold v1.58"}, "\n");
  // The text is moved into the function returned, which keeps its own copy for the many times the
  // case is prepared.
  auto message = [](std::string bytes) {
    return [bytes = std::move(bytes)](const TempDir& dir, RunState&) { WriteFile(dir / "m", bytes); };
  };
  auto writeTagline = [](RunState& state, Ui& ui, bool importMode) {
    TaglineList list = ListOf({{"Q", TaglineKind::kNormal}});
    RunOptions options;
    options.importMode = importMode;
    state.chosenIndex = 1;
    FakeWriting writing;
    WriteTagline("m", list, Settings{}, options, state, writing, ui);
  };
  const std::vector<FaultCase> cases = {
      {"MessageHasTagline",
       true,
       message(tagged),
       [](RunState& state, Ui&) { MessageHasTagline("m", Settings{}, state.standIns); },
       {{tagged, ""}}},
      {"CheckAbortMarker",
       false,
       message(head + "wrf-abort\nx\n"),
       [](RunState&, Ui&) { CheckAbortMarker("m"); },
       {{head, ""}, {head + "wrf-abort\nx\n", ""}}},
      {"DeleteOldTagline",
       false,
       message(head + "... old\n___ Wrenfold v1.58\n"),
       [](RunState& state, Ui& ui) { DeleteOldTagline("m", Settings{}, state.standIns, ui); },
       {{head, ""}, {head + "... old\n___ Wrenfold v1.58\n", ""}}},
      {"CutTearline",
       false,
       message(head + block),
       [](RunState& state, Ui& ui) { CutTearline("m", TearlineSettings(), state, ui); },
       {{head, block}, {head + block, ""}}},
      {"RestoreTearline",
       false,
       [&](const TempDir& dir, RunState& state) {
         // The message is written first, because the work file made next is tied to it. The layout
         // is the one CutTearline leaves: a line with the cut point, here the full length of the
         // message, and then the block.
         WriteFile(dir / "m", tagged);
         files::TextWriter writer;
         std::string name;
         ASSERT_EQ(files::CreateTiedWorkFile("m", "tear", writer, &name), files::kOk);
         writer.Write(std::to_string(tagged.size()) + "\n" + block);
         ASSERT_EQ(writer.Close(), files::kOk);
         // The state holds an absolute name, as after a real cut, and Observe compares it with the
         // full path of the file found in the directory.
         state.tearlineFile = std::filesystem::absolute(name).lexically_normal();
       },
       [](RunState& state, Ui& ui) { RestoreTearline("m", state, ui); },
       {{tagged + block, ""}, {tagged, block}}},
      {"WriteTagline appending",
       false,
       message(head),
       [&](RunState& state, Ui& ui) { writeTagline(state, ui, false); },
       {{tagged, ""}, {head, ""}}},
      {"WriteTagline import mode",
       false,
       message(head),
       [&](RunState& state, Ui& ui) { writeTagline(state, ui, true); },
       {{Lines({"", "... Q", "___ Wrenfold v1.58"}, "\n"), ""}, {head, ""}}},
  };
  for (const FaultCase& c : cases) RunUnderEveryFault(c);
}

}  // namespace
}  // namespace wrf
