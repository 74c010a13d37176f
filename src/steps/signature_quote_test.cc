// The signature under the reply, the quote header at its top, their link lines, and the question for a missing
// signature.
#include "steps/signature_quote.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/text_utils.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "steps/message_steps.h"
#include "testing/fake_ui.h"
#include "testing/file_faults.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::FakeUi;
using testing::FileExists;
using testing::Lines;
using testing::ListNames;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A few built-in macros over the message facts, and @HEAD@, a macro that
// makes a link line.
MacroExpander ExpanderOver(const MessageInfo& info) {
  // The expander holds a reference, so `info` must outlive it. That is also what makes the header
  // tests work: the expander is built before InsertQuoteHeader fills the info, yet sees the new
  // values.
  return [&info](std::string_view text) {
    std::string out = ReplaceAll(text, "@FROM@", info.fromName);
    out = ReplaceAll(out, "@TO@", info.toName);
    out = ReplaceAll(out, "@SUBJECT@", info.subject);
    out = ReplaceAll(out, "@TIME@", info.quoteTime);
    out = ReplaceAll(out, "@DATE@", info.quoteDate);
    // The link prefix is in lower case here, so the macro case also tests that the prefix matches
    // in any case.
    return ReplaceAll(out, "@HEAD@", "@link@extra.txt");
  };
}

// The steps are given bare names such as "reply.msg", while the files are written and read through
// `dir_`. The tests thus depend on TempDir making its directory the current one.
class QuoteHeaderTest : public ::testing::Test {
 protected:
  QuoteHeaderTest() {
    settings_.quoteFile = "QUOTE.HDR";
    WriteFile(dir_ / "QUOTE.HDR", Lines({"On @DATE@ @FROM@ wrote to @TO@ about @SUBJECT@:"}));
    // The blank last line shows that a linked file is copied to its very end, empty lines
    // included.
    WriteFile(dir_ / "extra.txt", Lines({"Extra @FROM@ stays", ""}));
  }
  // Writes the message anew for each call but does not reset `info_`; tests that loop over cases
  // and look at the facts do that themselves.
  std::string Insert(std::string_view message) {
    WriteFile(dir_ / "reply.msg", message);
    InsertQuoteHeader("reply.msg", settings_, options_, info_, state_, ExpanderOver(info_), ui_);
    return ReadFile(dir_ / "reply.msg");
  }

  TempDir dir_;
  Settings settings_;
  RunOptions options_;
  MessageInfo info_;
  RunState state_;
  FakeUi ui_;
};

// Without its first ten characters this splits at "~" into Al Ant, Bo Bee, Boats, 09:15 and
// 05-Mar-94. The header below is what QUOTE.HDR makes of them; it does not use the time.
constexpr char kMarker[] = "WRF-QUOTE Al Ant~Bo Bee~Boats~09:15~05-Mar-94";
constexpr char kHeader[] = "On 05-Mar-94 Al Ant wrote to Bo Bee about Boats:";

TEST_F(QuoteHeaderTest, MarkerAmongTheFirstThreeLines) {
  struct Case {
    const char* name;
    std::vector<std::string_view> message;
    std::vector<std::string_view> expected;
  };
  const std::vector<Case> cases = {
      {"line 1", {kMarker, "> quoted", "reply"}, {kHeader, "> quoted", "reply"}},
      {"line 2", {"Hello Al,", kMarker, "> quoted"}, {"Hello Al,", kHeader, "> quoted"}},
      {"line 3", {"Hello Al,", "", kMarker, "> quoted"}, {"Hello Al,", "", kHeader, "> quoted"}},
      {"line 4 is not seen", {"a", "b", "c", kMarker, "d"}, {"a", "b", "c", kMarker, "d"}},
      {"lower case marker", {"wrf-quote Al Ant~Bo Bee~Boats~09:15~05-Mar-94", "x"}, {kHeader, "x"}},
      {"further markers left out", {kMarker, "one", "WRF-QUOTE again", "wrf-quote~", "two"}, {kHeader, "one", "two"}},
      {"message shorter than three lines", {"only"}, {"only"}},
  };
  for (const Case& c : cases) {
    // A fresh info makes sure the header text comes from this case's marker and not from the one
    // before.
    info_ = MessageInfo{};
    EXPECT_EQ(Insert(Lines(c.message)), Lines(c.expected)) << c.name;
  }
  EXPECT_TRUE(ui_.events.empty());
  // The exact list of names shows that no work file is left behind.
  EXPECT_EQ(ListNames(dir_.path()), "QUOTE.HDR extra.txt reply.msg");
}

TEST_F(QuoteHeaderTest, MarkerFieldsFillTheMessageInfo) {
  struct Case {
    const char* name;
    std::string marker;
    MessageInfo expected;
  };
  // The long cases lie just past the widths: 80, 75 and 72 characters all come out as 70, the time
  // keeps 5 and the date 20. A sixth field has no entry in the table and is ignored.
  const std::vector<Case> cases = {
      {"five fields", kMarker, {"Al Ant", "Bo Bee", "Boats", "09:15", "05-Mar-94"}},
      {"two fields", "WRF-QUOTE Al Ant~Bo Bee", {"Al Ant", "Bo Bee", "", "", ""}},
      {"one field", "WRF-QUOTE Al Ant", {"Al Ant", "", "", "", ""}},
      {"marker alone", "WRF-QUOTE", {"", "", "", "", ""}},
      {"the character after the marker goes", "WRF-QUOTE:Al~Bo", {"Al", "Bo", "", "", ""}},
      {"empty fields", "WRF-QUOTE ~~Subject only~~", {"", "", "Subject only", "", ""}},
      {"name widths",
       "WRF-QUOTE " + std::string(80, 'f') + "~" + std::string(75, 't') + "~" + std::string(72, 's'),
       {std::string(70, 'f'), std::string(70, 't'), std::string(70, 's'), "", ""}},
      {"time and date widths",
       "WRF-QUOTE a~b~c~09:15:59~" + std::string(25, 'd') + "~sixth",
       {"a", "b", "c", "09:15", std::string(20, 'd')}},
  };
  for (const Case& c : cases) {
    info_ = MessageInfo{};
    // Only the facts matter here, so the resulting message is not looked at.
    Insert(Lines({c.marker, "body"}));
    EXPECT_EQ(info_.fromName, c.expected.fromName) << c.name;
    EXPECT_EQ(info_.toName, c.expected.toName) << c.name;
    EXPECT_EQ(info_.subject, c.expected.subject) << c.name;
    EXPECT_EQ(info_.quoteTime, c.expected.quoteTime) << c.name;
    EXPECT_EQ(info_.quoteDate, c.expected.quoteDate) << c.name;
  }
}

TEST_F(QuoteHeaderTest, NoMarkerLeavesTheInfoEmpty) {
  Insert(Lines({"a", "b", "c", kMarker}));
  EXPECT_EQ(info_.fromName, "");
  EXPECT_EQ(info_.quoteDate, "");
}

// The 120 characters before the marker become 90 and a line of exactly 90 stays as it is. The same
// 120 after the marker come through whole, because the copying loop reads without a limit.
TEST_F(QuoteHeaderTest, KeptLinesAreCutTo90) {
  const std::string wide(120, 'w');
  EXPECT_EQ(Insert(Lines({wide, std::string(90, 'v'), kMarker, wide})),
            Lines({std::string(90, 'w'), std::string(90, 'v'), kHeader, wide}));
}

TEST_F(QuoteHeaderTest, HeaderLinesAndLinks) {
  struct Case {
    const char* name;
    std::vector<std::string_view> header;
    std::vector<std::string_view> expected;
  };
  // A link that leads nowhere takes its line with it, so only "end" remains. With the blank after
  // the prefix, the name looked for is " extra.txt", which does not exist. A prefix that is not at
  // the first character makes an ordinary line.
  const std::vector<Case> cases = {
      {"link in place, its macros left",
       {"top", "@LINK@extra.txt", "bottom"},
       {"top", "Extra @FROM@ stays", "", "bottom"}},
      {"link in any case", {"@Link@extra.txt"}, {"Extra @FROM@ stays", ""}},
      {"link made by a macro", {"@HEAD@"}, {"Extra @FROM@ stays", ""}},
      {"the blank is part of the name", {"@LINK@ extra.txt", "end"}, {"end"}},
      {"missing link", {"@LINK@nothing.txt", "end"}, {"end"}},
      {"empty link", {"@LINK@", "end"}, {"end"}},
      {"no nested links", {"@LINK@nest.txt"}, {"@LINK@extra.txt"}},
      {"link not at the start", {" @LINK@extra.txt"}, {" @LINK@extra.txt"}},
      {"macros in the header", {"@FROM@ / @TIME@"}, {"Al Ant / 09:15"}},
  };
  // Its only line is itself a link line, which has to arrive as text instead of being followed.
  WriteFile(dir_ / "nest.txt", Lines({"@LINK@extra.txt"}));
  for (const Case& c : cases) {
    WriteFile(dir_ / "QUOTE.HDR", Lines(c.header));
    std::vector<std::string_view> expected = c.expected;
    expected.push_back("body");
    EXPECT_EQ(Insert(Lines({kMarker, "body"})), Lines(expected)) << c.name;
  }
}

// The header and the linked file end their lines with CR LF, the message with LF. Everything
// written takes the message's form, so a reply does not end up with mixed line ends.
TEST_F(QuoteHeaderTest, MessageKeepsItsLineEnds) {
  WriteFile(dir_ / "extra.txt", "linked\r\n");
  WriteFile(dir_ / "QUOTE.HDR", "head\r\n@LINK@extra.txt\r\n");
  EXPECT_EQ(Insert(Lines({"hi", kMarker, "body"}, "\n")), Lines({"hi", "head", "linked", "body"}, "\n"));
}

TEST_F(QuoteHeaderTest, NothingToDo) {
  struct Case {
    const char* name;
    std::string quoteFile;
    bool importMode;
  } const cases[] = {{"no quote file", "", false}, {"@QUITQ", "@QUITQ", false}, {"import mode", "QUOTE.HDR", true}};
  // The info is not reset between these cases: each of them returns before the marker is read, so
  // it has to stay empty throughout. The marker line stays in the message too.
  for (const Case& c : cases) {
    settings_.quoteFile = c.quoteFile;
    options_.importMode = c.importMode;
    EXPECT_EQ(Insert(Lines({kMarker, "x"})), Lines({kMarker, "x"})) << c.name;
    EXPECT_EQ(info_.fromName, "") << c.name;
  }
  EXPECT_TRUE(ui_.events.empty());
}

TEST_F(QuoteHeaderTest, ErrorsLeaveTheMessage) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string error;
  };
  // The three cases fail at different depths: opening the message, the check that the quote file
  // exists, and reading it. Only the last one has a replacement begun that must be abandoned.
  const std::vector<Case> cases = {
      {"no message", [&] { std::filesystem::remove(dir_ / "reply.msg"); }, "Error opening reply.msg!"},
      {"no quote file", [&] { settings_.quoteFile = "NONE.HDR"; }, "Error opening quote file NONE.HDR!"},
      {"quote file unreadable",
       [&] {
         // A directory exists but cannot be read as a text file, which gets past the first check
         // and reaches the later error.
         std::filesystem::create_directory(dir_ / "HDRDIR");
         settings_.quoteFile = "HDRDIR";
       },
       "Cannot open HDRDIR!"},
  };
  for (const Case& c : cases) {
    settings_.quoteFile = "QUOTE.HDR";
    ui_.errors.clear();
    WriteFile(dir_ / "reply.msg", Lines({kMarker, "x"}));
    c.prepare();
    InsertQuoteHeader("reply.msg", settings_, options_, info_, state_, ExpanderOver(info_), ui_);
    EXPECT_EQ(ui_.errors, std::vector<std::string>{c.error}) << c.name;
    // The first case removes the message itself, so there is nothing to compare then.
    if (FileExists(dir_ / "reply.msg")) {
      EXPECT_EQ(ReadFile(dir_ / "reply.msg"), Lines({kMarker, "x"})) << c.name;
    }
    // Cleared after each case so that the list of names below shows only what the step left;
    // removing a directory that is not there does no harm.
    std::filesystem::remove_all(dir_ / "HDRDIR");
  }
  EXPECT_EQ(ListNames(dir_.path()), "QUOTE.HDR extra.txt reply.msg");

  // In quiet mode nobody can answer an error box, so it ends the run with ProgramExit instead of
  // returning.
  FakeUi quiet(true);
  settings_.quoteFile = "NONE.HDR";
  EXPECT_THROW(InsertQuoteHeader("reply.msg", settings_, options_, info_, state_, ExpanderOver(info_), quiet),
               ProgramExit);
}

// WriteSignature takes no MessageInfo, so the sender's name is set here and reaches the signature
// only through the expander.
class SignatureTest : public ::testing::Test {
 protected:
  SignatureTest() {
    info_.fromName = "Al Ant";
    settings_.signatureFile = "MY.SIG";
    WriteFile(dir_ / "MY.SIG", Lines({"-- ", "@FROM@"}));
    WriteFile(dir_ / "extra.txt", Lines({"Extra @FROM@ stays"}));
  }
  std::string Sign(std::string_view message) {
    WriteFile(dir_ / "reply.msg", message);
    WriteSignature("reply.msg", settings_, options_, state_, ExpanderOver(info_), ui_);
    return ReadFile(dir_ / "reply.msg");
  }

  TempDir dir_;
  Settings settings_;
  RunOptions options_;
  RunState state_;
  MessageInfo info_;
  FakeUi ui_;
};

TEST_F(SignatureTest, AppendedUnderTheMessage) {
  struct Case {
    const char* name;
    std::string message;
    std::string signature;
    std::string expected;
  };
  // The signature takes the line ends the message already uses. "Hi" without any gets one before
  // the signature begins, and the expected "\n" is that of the system the test runs on. An empty
  // signature file adds nothing but still counts as written, since it was read and the replacement
  // committed.
  const std::vector<Case> cases = {
      {"macros expanded", Lines({"Hi"}), Lines({"-- ", "@FROM@"}), Lines({"Hi", "-- ", "Al Ant"})},
      {"message's own line ends", Lines({"Hi"}, "\n"), Lines({"-- ", "@FROM@"}), Lines({"Hi", "-- ", "Al Ant"}, "\n")},
      {"no line end yet: this system's", "Hi", Lines({"-- "}), Lines({"Hi", "-- "}, "\n")},
      {"closing ctrl-z dropped", Lines({"Hi"}) + "\x1A", Lines({"-- "}), Lines({"Hi", "-- "})},
      {"link on the second line", Lines({"Hi"}), Lines({"first", "@LINK@extra.txt", "third"}),
       Lines({"Hi", "first", "Extra @FROM@ stays", "third"})},
      {"empty signature file", Lines({"Hi"}), "", Lines({"Hi"})},
  };
  for (const Case& c : cases) {
    WriteFile(dir_ / "MY.SIG", c.signature);
    // Set to false first, so that true afterwards can only come from this call.
    state_.signatureWritten = false;
    EXPECT_EQ(Sign(c.message), c.expected) << c.name;
    EXPECT_TRUE(state_.signatureWritten) << c.name;
  }
  EXPECT_TRUE(ui_.events.empty());
  EXPECT_EQ(ListNames(dir_.path()), "MY.SIG extra.txt reply.msg");
}

TEST_F(SignatureTest, NoSignatureSet) {
  for (const char* name : {"", "@QUIT@"}) {
    settings_.signatureFile = name;
    // Set to true first, to show that the flag is cleared even when there is nothing to do.
    state_.signatureWritten = true;
    EXPECT_EQ(Sign(Lines({"Hi"})), Lines({"Hi"})) << name;
    EXPECT_FALSE(state_.signatureWritten) << name;
  }
  EXPECT_TRUE(ui_.events.empty());
}

TEST_F(SignatureTest, MissingSignatureFileIsReported) {
  // Import mode matters here because its replacement starts without the old text: if it were
  // committed instead of abandoned, "Hi" would be gone.
  for (bool importMode : {false, true}) {
    options_.importMode = importMode;
    settings_.signatureFile = "GONE.SIG";
    state_.signatureWritten = true;
    ui_.errors.clear();
    EXPECT_EQ(Sign(Lines({"Hi"})), Lines({"Hi"})) << importMode;
    EXPECT_FALSE(state_.signatureWritten) << importMode;
    EXPECT_EQ(ui_.errors, std::vector<std::string>{"Cannot open signature file! Skipped signature."}) << importMode;
  }
  FakeUi quiet(true);
  EXPECT_THROW(WriteSignature("reply.msg", settings_, options_, state_, ExpanderOver(info_), quiet), ProgramExit);
}

TEST_F(SignatureTest, ImportModeWritesTheFileAnew) {
  options_.importMode = true;
  EXPECT_EQ(Sign(Lines({"old text", "more"}, "\n")), Lines({"-- ", "Al Ant"}, "\n"));
  // With the message gone, the second call shows that import mode also creates the file.
  std::filesystem::remove(dir_ / "reply.msg");
  WriteSignature("reply.msg", settings_, options_, state_, ExpanderOver(info_), ui_);
  EXPECT_EQ(ReadFile(dir_ / "reply.msg"), Lines({"-- ", "Al Ant"}, "\n")) << "a new file gets this system's line end";
  EXPECT_TRUE(state_.signatureWritten);
}

// The two steps run in the order of a real reply. The signature replaces the old text, and the
// tagline must then go below the signature instead of starting the file over.
TEST_F(SignatureTest, ImportModeWithTheTaglineHoldsOnlyWhatWasWritten) {
  options_.importMode = true;
  WriteFile(dir_ / "reply.msg", Lines({"old text"}));
  state_.messageLineEnd = files::LineEnd::kCrLf;  // as the run found it
  WriteSignature("reply.msg", settings_, options_, state_, ExpanderOver(info_), ui_);
  TaglineList list;
  list.entries = {{"Stored quip.", TaglineKind::kNormal}};
  // The index counts from 1, so this chooses the only entry.
  state_.chosenIndex = 1;
  // Hands back its text unchanged and counts nothing, so the expected lines depend only on what
  // WriteTagline lays out.
  class PlainWriting : public TaglineWriting {
    std::string ExpandTagline(std::string_view stored) override { return std::string(stored); }
    std::string ExpandMacros(std::string_view text) override { return std::string(text); }
    void CountUsage(std::string_view) override {}
  } writing;
  WriteTagline("reply.msg", list, settings_, options_, state_, writing, ui_);
  EXPECT_EQ(ReadFile(dir_ / "reply.msg"), Lines({"-- ", "Al Ant", "", "... Stored quip.", "___ Wrenfold v1.58"}));
}

// The signature counts as written although no file changes, and the list of names shows that no
// file called NUL appears.
TEST_F(SignatureTest, NullDeviceGetsNothing) {
  options_.importMode = true;
  WriteSignature("NUL", settings_, options_, state_, ExpanderOver(info_), ui_);
  EXPECT_TRUE(state_.signatureWritten);
  EXPECT_EQ(ListNames(dir_.path()), "MY.SIG extra.txt");
  // Putting a finished work file in the place of the device would turn it into a regular file;
  // this makes sure it is still a device.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  // The signature file is read for the null device as well, so a missing one is still reported.
  // The name in lower case is recognized too.
  settings_.signatureFile = "GONE.SIG";
  WriteSignature("nul", settings_, options_, state_, ExpanderOver(info_), ui_);
  EXPECT_FALSE(state_.signatureWritten);
  EXPECT_EQ(ui_.errors, std::vector<std::string>{"Cannot open signature file! Skipped signature."});
}

TEST(CopyLinkedFile, CopiesLinesWithTheOutputsLineEnds) {
  TempDir dir;
  // Mixes CR LF, LF and a last line without an end; all three must come out with the writer's LF.
  // The macro has to stay as it is.
  WriteFile(dir / "linked.txt", "one\r\ntwo @X@\nthree");
  struct Case {
    const char* name;
    const char* link;
    const char* expected;
  } const cases[] = {
      {"copied", "linked.txt", "one\ntwo @X@\nthree\n"},
      {"case-blind name", "LINKED.TXT", "one\ntwo @X@\nthree\n"},
      {"empty name", "", ""},
      {"missing file", "absent.txt", ""},
  };
  for (const Case& c : cases) {
    {
      files::TextWriter out;
      // The file is created anew for each case, so an empty result means that this call wrote
      // nothing.
      ASSERT_EQ(out.Create("out.txt", files::LineEnd::kLf), files::kOk);
      RunState state;
      CopyLinkedFile(c.link, CharsetSetting::kAuto, state, out);
      // The writer is closed, and its scope left, before the file is read back, so that all of the
      // text has reached it.
      ASSERT_EQ(out.Close(), files::kOk);
    }
    EXPECT_EQ(ReadFile(dir / "out.txt"), c.expected) << c.name;
  }
}

TEST(SignatureFileMissing, OnlyANamedFileThatIsNotThere) {
  TempDir dir;
  WriteFile(dir / "here.sig", "x\r\n");
  struct Case {
    const char* name;
    // An empty name and "@QUIT@" mean no signature, so they are not missing. "HERE.SIG" finds
    // "here.sig" because names are matched in any case.
    bool missing;
  } const cases[] = {{"", false}, {"@QUIT@", false}, {"here.sig", false}, {"HERE.SIG", false}, {"gone.sig", true}};
  for (const Case& c : cases) {
    Settings settings;
    settings.signatureFile = c.name;
    EXPECT_EQ(SignatureFileMissing(settings), c.missing) << c.name;
  }
}

TEST(AskForSignatureFile, AnswersAndEntries) {
  struct Case {
    const char* name;
    char answer;
    std::optional<PromptAnswer> entry;
    std::string expected;
  };
  // In the Esc case the prompt returns typed text that was not accepted, and the old name has to
  // win. In the last case 74 characters fit the prompt but only 70 are kept.
  const std::vector<Case> cases = {
      {"no", 'N', std::nullopt, "OLD.SIG"},
      {"yes and a new name", 'Y', PromptAnswer{true, "C:\\SIGS\\NEW.SIG"}, "C:\\SIGS\\NEW.SIG"},
      {"yes then Esc", 'Y', PromptAnswer{false, "TYPED.SIG"}, "OLD.SIG"},
      {"a long name keeps 70", 'Y', PromptAnswer{true, std::string(74, 'N')}, std::string(70, 'N')},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.signatureFile = "OLD.SIG";
    FakeUi ui;
    ui.AnswerNext(c.answer);
    if (c.entry) ui.PromptNext(*c.entry);
    AskForSignatureFile(settings, ui);
    EXPECT_EQ(settings.signatureFile, c.expected) << c.name;
    ASSERT_EQ(ui.questions.size(), 1u) << c.name;
    // An entry is queued only for the cases that answer Y; after N the prompt must not open at
    // all.
    EXPECT_EQ(ui.prompts.size(), c.entry ? 1u : 0u) << c.name;
  }
}

TEST(AskForSignatureFile, QuestionAndPromptWindows) {
  Settings settings;
  settings.signatureFile = "OLD.SIG";
  FakeUi ui;
  ui.AnswerNext('Y');
  ui.PromptNext({true, "X.SIG"});
  AskForSignatureFile(settings, ui);
  const auto& question = ui.questions.at(0);
  EXPECT_EQ(question.dialog, DialogId::kSignatureMissing);
  EXPECT_EQ(question.lines.at(1), "  Cannot find signature file!");
  EXPECT_EQ(question.answers, "YN");
  const auto& prompt = ui.prompts.at(0);
  EXPECT_EQ(prompt.dialog, DialogId::kSignatureFile);
  EXPECT_EQ(prompt.text, "OLD.SIG");
  // This is the width of the entry field, four more than the name that is kept.
  EXPECT_EQ(prompt.maxLength, 74);
  EXPECT_TRUE(prompt.upperCase);
  EXPECT_EQ(prompt.pickerMask, "*.SIG");
  // Path separators, the drive colon and the wildcards must be allowed, or a full path or a mask
  // could not be typed. The characters in the next loop must be refused.
  for (char c : std::string_view("AZ09$#&@!%()-_{}`'~^:\\.*?/"))
    EXPECT_NE(prompt.allowed.find(c), std::string::npos) << c;
  for (char c : std::string_view(" ;,+=\"<>|")) EXPECT_EQ(prompt.allowed.find(c), std::string::npos) << c;
  // The cursor has to be hidden after the prompt, as the last thing that happens on the screen.
  EXPECT_EQ(ui.events.back(), "hide-cursor");
}

TEST(AskForSignatureFile, QuietRunsDoNotAsk) {
  Settings settings;
  settings.signatureFile = "OLD.SIG";
  FakeUi ui(true);
  AskForSignatureFile(settings, ui);
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(settings.signatureFile, "OLD.SIG");
}

// ---- Failing file operations

struct FaultCase {
  const char* name;
  std::string message;   // before the step
  std::string written;   // after the step without faults
  std::string unlinked;  // written, when only the linked file could not be opened
  // Called once for each run, so it must set up its own state and carry nothing over from one
  // fault to the next.
  std::function<void(Ui&)> step;
  std::set<std::string> errors;  // what the step may show when it cannot go on
};

// Runs the step once without a fault to check its result and count its file calls, then once for
// each fault pattern made from that count, each time in a fresh directory. After every run the
// message must be complete, old or new, with the other files untouched and no work file left.
void RunUnderEveryFault(const FaultCase& c) {
  // Holds copies of all that is checked, because the directory and the dialogs are gone once a run
  // returns.
  struct Seen {
    std::string message, names;
    std::vector<std::string> errors;
    bool crashed = false;
    int fileCalls = 0;
    // What the file seam saw: the reply written in place, or a file the step only reads written at all.
    std::string wrongWrites;
  };
  // Opening the message itself for writing could lose the old text if a later call failed. A
  // rename onto it is not reported, but for the files that the step only reads, a rename counts as
  // well.
  auto wrongWrites = [](const testing::FileCalls& calls, const TempDir& dir) {
    std::string wrong;
    if (testing::OpenedForWriting(calls, dir / "reply.msg")) wrong += " reply.msg in place";
    for (const char* source : {"MY.SIG", "QUOTE.HDR", "extra.txt"})
      if (testing::OpenedForWriting(calls, dir / source) || testing::RenamedOnto(calls, dir / source))
        wrong += std::string(" ") + source;
    return wrong;
  };
  auto run = [&](const std::function<std::unique_ptr<testing::FileFault>()>& makeFault) {
    TempDir dir;
    WriteFile(dir / "reply.msg", c.message);
    WriteFile(dir / "MY.SIG", Lines({"-- ", "@LINK@extra.txt"}));
    WriteFile(dir / "QUOTE.HDR", Lines({"@FROM@ wrote:", "@LINK@extra.txt"}));
    WriteFile(dir / "extra.txt", Lines({"linked"}));
    FakeUi ui;
    Seen seen;
    {
      auto step = [&] {
        try {
          // Only a RuntimeError counts as an orderly stop; another exception would leave the
          // helper and fail the test.
          c.step(ui);
        } catch (const RuntimeError&) {
          seen.crashed = true;
        }
      };
      // A fault records the calls itself; without one, a recorder does.
      std::unique_ptr<testing::FileFault> fault = makeFault();
      // The comma makes the step run before its calls are read. The fault lives only in this
      // block, so the message and the names below are read with the file functions working again.
      const testing::FileCalls calls = fault ? (step(), fault->calls()) : testing::RecordFileCalls(step);
      seen.fileCalls = static_cast<int>(calls.size());
      seen.wrongWrites = wrongWrites(calls, dir);
    }
    seen.message = ReadFile(dir / "reply.msg");
    seen.names = ListNames(dir.path());
    seen.errors = ui.errors;
    return seen;
  };
  const Seen clean = run([]() -> std::unique_ptr<testing::FileFault> { return nullptr; });
  const int operations = clean.fileCalls;
  // The later comparisons rest on the clean run, so a mismatch ends this case at once; the caller
  // still goes on to the next one.
  ASSERT_EQ(clean.message, c.written) << c.name;
  EXPECT_EQ(clean.wrongWrites, "") << c.name;
  ASSERT_TRUE(clean.errors.empty()) << c.name;
  std::set<std::string> errorsSeen;
  for (const testing::FaultPattern& fault : testing::FaultPatterns(operations)) {
    Seen seen = run(fault.arm);
    const std::string where = std::string(c.name) + ": " + fault.name;
    EXPECT_EQ(seen.names, "MY.SIG QUOTE.HDR extra.txt reply.msg") << where;
    EXPECT_EQ(seen.wrongWrites, "") << where;
    // A linked file that cannot be opened is skipped in silence, so the result without its lines
    // is also a success. A success must come with no error box and no run-time error.
    if (seen.message == c.written || seen.message == c.unlinked) {
      EXPECT_TRUE(seen.errors.empty() && !seen.crashed) << where;
      continue;
    }
    EXPECT_TRUE(seen.message == c.message)
        << where << ": the message is neither old nor new, " << seen.message.size() << " bytes";
    // A message left as it was needs a reason: a run-time error or exactly one error box.
    EXPECT_TRUE(seen.crashed || seen.errors.size() == 1) << where;
    for (const std::string& error : seen.errors) {
      EXPECT_TRUE(c.errors.contains(error)) << where << ": " << error;
      errorsSeen.insert(error);
    }
  }
  // Works in both directions: no unlisted error may show up, and each listed one must have been
  // caused by some fault.
  EXPECT_EQ(errorsSeen, c.errors) << c.name << ": every error is reachable";
}

TEST(SignatureQuoteUnderFaults, MessageIsOldOrNewAndNoWorkFileIsLeft) {
  MessageInfo info;
  info.fromName = "Al";
  Settings settings;
  settings.signatureFile = "MY.SIG";
  settings.quoteFile = "QUOTE.HDR";
  RunOptions appending;
  RunOptions importing;
  importing.importMode = true;
  // Longer than one write buffer, so the new content reaches its file in several writes.
  const std::string row(99, 'q');
  // A hundred rows of 99 characters and a line end make 10,000 bytes.
  const std::string bulk = Lines(std::vector<std::string_view>(100, row), "\n");
  const std::string body = Lines({"Hello,", "WRF-QUOTE Al~Bo"}, "\n") + bulk + Lines({"WRF-QUOTE", "bye"}, "\n");
  // Makes one step for each mode, with a new RunState for every run.
  auto sign = [&](const RunOptions& options) {
    return [&](Ui& ui) {
      RunState state;
      WriteSignature("reply.msg", settings, options, state, ExpanderOver(info), ui);
    };
  };
  // The signature cases expect the body with both marker lines still in it, because WriteSignature
  // does not look for markers; in import mode none of the body remains.
  const std::vector<FaultCase> cases = {
      {"InsertQuoteHeader",
       body,
       Lines({"Hello,", "Al wrote:", "linked"}, "\n") + bulk + "bye\n",
       Lines({"Hello,", "Al wrote:"}, "\n") + bulk + "bye\n",
       [&](Ui& ui) {
         // The header's "Al" has to come from the marker line, so this step begins with an empty
         // info instead of the one filled above.
         MessageInfo filled;
         RunState state;
         InsertQuoteHeader("reply.msg", settings, RunOptions{}, filled, state, ExpanderOver(filled), ui);
       },
       {"Error opening reply.msg!", "Cannot open temporal file TEMP.WRF!", "Cannot open QUOTE.HDR!"}},
      {"WriteSignature appending",
       body,
       body + Lines({"-- ", "linked"}, "\n"),
       body + "-- \n",
       sign(appending),
       {"Cannot open signature file! Skipped signature."}},
      {"WriteSignature import mode",
       body,
       Lines({"-- ", "linked"}, "\n"),
       "-- \n",
       sign(importing),
       {"Cannot open signature file! Skipped signature."}},
  };
  for (const FaultCase& c : cases) RunUnderEveryFault(c);
}

}  // namespace
}  // namespace wrf
