// Built-in macros with a fixed clock, name parts, quoted lines, text macros and the pass over the message.
#include "steps/macros.h"

#include <gtest/gtest.h>

#include "platform/crash.h"
#include "platform/files.h"
#include "testing/fake_ui.h"
#include "testing/file_faults.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::FakeUi;
using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// Saturday, the 5th of March 1994, 9:05:03 in the morning.
constexpr DateTime kMorning{.year = 1994, .month = 3, .day = 5, .dayOfWeek = 6, .hour = 9, .minute = 5, .second = 3};

// Gives the built-in macro tests a full set of values and a clock that stands still, so that dates
// and times can be compared as plain text. Tests change the members directly and then call Expand
// or ExpandTagline.
class MacrosTest : public ::testing::Test {
 protected:
  MacrosTest() {
    clock.Set(kMorning);
    settings.userName = "Robin Tester";
    options.echoId = "FIDO.CHAT";
    // Filled by position: sender, addressee, subject, quote time, quote date. The sender has three
    // words so that the split at the first blank shows: Alex, then "Q. Writer".
    message = {"Alex Q. Writer", "Sam Reader", "Old mail readers", "21:30", "04 Mar 94"};
    state.zinger = "Zing!";
  }
  std::string Expand(std::string_view text) { return ExpandMacros(text, sources); }

  Settings settings;
  RunOptions options;
  MessageInfo message;
  RunState state;
  FakeClock clock;
  // Holds references to the members above, so a change a test makes to them is seen by the next
  // expansion without building this again.
  MacroSources sources{settings, options, message, state, clock};
};

TEST_F(MacrosTest, EachToken) {
  struct Case {
    std::string text, expected;
  };
  // Tokens match only in upper case and with both signs, so "@name@", "@d@" and "@Z" stay. In
  // "@@D@@" the token is found from the second character on, and the outer signs remain. @TO@
  // cannot be taken for the start of @TOLAST@, because the closing sign is part of the token.
  const Case cases[] = {
      {"@D@", "05-Mar-94"},
      {"@T@", "09:05:03"},
      {"@DM@ @DY@ @DD@", "Mar 94 Sat"},
      {"@NAME@ / @FIRST@ / @LAST@", "Robin Tester / Robin / Tester"},
      {"@ECHO@", "FIDO.CHAT"},
      {"@QUOTETIME@ @QUOTEDATE@", "21:30 04 Mar 94"},
      {"Re: @SUBJECT@", "Re: Old mail readers"},
      {"Dear @TOFIRST@ (@TO@, @TOLAST@)", "Dear Sam (Sam Reader, Reader)"},
      {"@FROM@|@FROMFIRST@|@FROMLAST@", "Alex Q. Writer|Alex|Q. Writer"},
      {"... @Z@", "... Zing!"},
      {"@name@ @d@ @Z", "@name@ @d@ @Z"},
      {"@@D@@", "@05-Mar-94@"},
      {"no macros here", "no macros here"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.expected) << c.text;
}

TEST_F(MacrosTest, ValuesAndTheOrderOfTokens) {
  struct Case {
    const char* name;
    std::string userName, subject, text, expected;
  };
  // @Z@ comes last in the table, so it is still replaced inside a user name put in by @NAME@; by
  // the time @SUBJECT@ puts in "see @NAME@", the turn of @NAME@ is over. In the last case 240 dots
  // and a 20-letter name make 260 characters, and the cut to 255 leaves 15 letters of the name.
  const Case cases[] = {
      {"a later token is searched in an earlier value", "Robin @Z@", "s", "@NAME@", "Robin Zing!"},
      {"an earlier token is not searched in a later value", "Robin", "see @NAME@", "@SUBJECT@", "see @NAME@"},
      {"a value holding its own token", "Robin", "About @SUBJECT@", "Re: @SUBJECT@", "Re: About @SUBJECT@"},
      {"own token, twice in the text", "@NAME@!", "s", "@NAME@ @NAME@", "@NAME@! @NAME@!"},
      {"one-word name has no last part", "Robin", "s", "[@LAST@]", "[]"},
      {"three words: the last two", "Robin van Tester", "s", "@FIRST@/@LAST@", "Robin/van Tester"},
      {"cut to 255", std::string(20, 'n'), "s", std::string(240, '.') + "@NAME@",
       std::string(240, '.') + std::string(15, 'n')},
  };
  for (const Case& c : cases) {
    settings.userName = c.userName;
    message.subject = c.subject;
    EXPECT_EQ(Expand(c.text), c.expected) << c.name;
  }
}

TEST_F(MacrosTest, TheClockIsReadAtEachExpansion) {
  EXPECT_EQ(Expand("@D@ @T@"), "05-Mar-94 09:05:03");
  // Set between two calls on the same `sources`: a time kept from the first expansion would show
  // up as the old date in the second.
  clock.Set({.year = 2001, .month = 12, .day = 31, .dayOfWeek = 1, .hour = 23, .minute = 59, .second = 59});
  EXPECT_EQ(Expand("@D@ @T@ @DD@"), "31-Dec-01 23:59:59 Mon");
}

TEST_F(MacrosTest, TaglineWithTheHebrewFilter) {
  const std::string stored = "Shalom \x8d @FIRST@ \x8d";
  EXPECT_EQ(ExpandTagline(stored, sources), "Shalom \x8d Robin \x8d") << "filter off";
  settings.hebrewFilter = true;
  EXPECT_EQ(ExpandTagline(stored, sources), "Shalom O Robin O");
  settings.hebrewFilterChar = '#';
  EXPECT_EQ(ExpandTagline(stored, sources), "Shalom # Robin #");
  // The filter is still on at this point. Its step belongs to ExpandTagline, so ExpandMacros must
  // let the 8Dh bytes through.
  EXPECT_EQ(ExpandMacros(stored, sources), "Shalom \x8d Robin \x8d") << "only taglines are filtered here";
}

TEST(NameParts, Cases) {
  struct Case {
    std::string name, first, last;
  };
  // Only the first blank splits and nothing is trimmed: "Robin  Tester" with two blanks keeps one
  // in its last part, and a leading blank gives an empty first part.
  const Case cases[] = {
      {"Robin Tester", "Robin", "Tester"},   {"Robin", "Robin", ""},    {"A B C", "A", "B C"},
      {"Robin  Tester", "Robin", " Tester"}, {" Tester", "", "Tester"}, {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstNamePart(c.name), c.first) << "[" << c.name << "]";
    EXPECT_EQ(LastNamePart(c.name), c.last) << "[" << c.name << "]";
  }
}

TEST(IsQuotedLine, FirstMarkWithinFourteen) {
  struct Case {
    std::string line;
    bool quoted;
  };
  // Positions count from 0 and must be below 14. After 13 letters the mark is at position 13, the
  // 14th character, and the line is quoted; after 14 letters it is not. The arrow's mark is at
  // position 18.
  const Case cases[] = {
      {"> quoted", true},
      {"AB> quoted", true},
      {std::string(13, 'x') + "> at 14", true},
      {std::string(14, 'x') + "> at 15", false},
      {"plain text, then -> an arrow", false},
      {"no mark", false},
      {"", false},
  };
  Settings settings;
  for (const Case& c : cases) EXPECT_EQ(IsQuotedLine(c.line, settings), c.quoted) << c.line;
  settings.macroQuote = true;
  EXPECT_FALSE(IsQuotedLine("> quoted", settings)) << "MACROQUOTE: no line counts as quoted";
}

TEST(ApplyTextMacros, Cases) {
  struct Case {
    const char* name;
    std::vector<TextMacro> macros;
    std::string line, expected;
  };
  // Macros run in list order on the same line, so ONE becomes "two" and the later macro TWO turns
  // that into "three". Within one macro the search goes on behind the value just put in, so "ab"
  // becomes "xaby" and the new "ab" inside it stays. Ten X with a value of 50 characters give 500:
  // unlike ExpandMacros, this has no limit of 255.
  const Case cases[] = {
      {"every spelling, inside words too",
       {{"BTW", "by the way"}},
       "btw, Btw, BTW and xbtwx",
       "by the way, by the way, by the way and xby the wayx"},
      {"name of several words", {{"BEST REGARDS", "Yours truly"}}, "Best regards, Robin", "Yours truly, Robin"},
      {"value that only changes the case", {{"LINUX", "Linux"}}, "linux LINUX", "Linux Linux"},
      {"value holding its name", {{"AB", "xaby"}}, "ab AB", "xaby xaby"},
      {"a later macro sees an earlier value", {{"ONE", "two"}, {"TWO", "three"}}, "one", "three"},
      {"an empty name changes nothing", {{"", "boom"}}, "text", "text"},
      {"a message line grows past 255", {{"X", std::string(50, 'y')}}, std::string(10, 'X'), std::string(500, 'y')},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    ApplyTextMacros(line, c.macros);
    EXPECT_EQ(line, c.expected) << c.name;
  }
}

// The pass over a message file in a fresh directory.
class ExpandTextMacrosTest : public ::testing::Test {
 protected:
  ExpandTextMacrosTest() { settings.textMacros = {{"BTW", "by the way"}}; }
  // The hook is global and would act on the tests that follow. This body runs before the members
  // are destroyed, so the temporary directory is also removed without injected failures.
  ~ExpandTextMacrosTest() override { files::SetFaultHook(nullptr); }

  TempDir dir;
  Settings settings;
  RunOptions options;
  RunState state;
  FakeUi ui;
};

TEST_F(ExpandTextMacrosTest, UnquotedLinesOnlyAndTheNotice) {
  // The third line has its ">" at position 20, too far in to mark a quote, so its macro is
  // expanded.
  WriteFile(dir / "reply.msg", "Btw, hello.\r\nAB> btw quoted\r\n" + std::string(20, ' ') + "> btw far\r\n");
  // The name is given in upper case on purpose: the file has to be found whatever the case, and
  // must keep its own spelling afterwards.
  ExpandTextMacros("REPLY.MSG", settings, options, state, ui);
  EXPECT_EQ(ReadFile(dir / "reply.msg"),
            "by the way, hello.\r\nAB> btw quoted\r\n" + std::string(20, ' ') + "> by the way far\r\n");
  EXPECT_EQ(ui.events,
            (std::vector<std::string>{"notice:     Checking for macros...    ", "close-notice", "hide-cursor"}));
  ASSERT_EQ(ui.notices.size(), 1u);
  EXPECT_EQ(ui.notices[0].dialog, DialogId::kMacroCheck);
  EXPECT_EQ(testing::ListNames(dir.path()), "reply.msg") << "no work file is left";
}

TEST_F(ExpandTextMacrosTest, QuotedLinesTooWithMacroQuote) {
  settings.macroQuote = true;
  // A line of the kind that stays untouched by default; with `macroQuote` set, IsQuotedLine
  // returns false for it.
  WriteFile(dir / "reply.msg", "AB> btw\n");
  ExpandTextMacros("reply.msg", settings, options, state, ui);
  EXPECT_EQ(ReadFile(dir / "reply.msg"), "AB> by the way\n") << "LF line ends are kept";
}

// The macros see the first 255 characters of a line, as the format reads it;
// the rest of a longer line comes through as it is, never cut off.
TEST_F(ExpandTextMacrosTest, LongLinesKeepTheirRestAsItIs) {
  const std::string q300(300, 'q'), a251(251, 'a'), e = "\xC3\xA9";
  struct Case {
    const char* name;
    Charset reply;
    std::string before, after;
  };
  // In the second case the cut falls inside the macro: "bt" are characters 254 and 255, "w" is the
  // 256th, so the name is not seen. In the third, 251 letters and "btw" fill 254 bytes and the
  // two-byte letter straddles the cut; the macros then get 254 bytes, and the letter's first byte
  // is copied unchanged ahead of the rest. The huge line is far longer than one piece of 65536, so
  // the loop that copies the rest has to run many times.
  const Case cases[] = {
      {"past 255 is kept", Charset::kCp437, "btw " + q300 + " btw\r\nbtw\r\n",
       "by the way " + q300 + " btw\r\nby the way\r\n"},
      {"a macro across the cut is kept", Charset::kCp437, std::string(253, 'q') + "btw\r\n",
       std::string(253, 'q') + "btw\r\n"},
      {"a UTF-8 letter across the cut", Charset::kUtf8, a251 + "btw" + e + q300 + "\n",
       a251 + "by the way" + e + q300 + "\n"},
      {"a huge line", Charset::kCp437, "btw " + std::string(3'000'000, 'z') + "\n",
       "by the way " + std::string(3'000'000, 'z') + "\n"},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "reply.msg", c.before);
    state.replyCharset = c.reply;
    ExpandTextMacros("reply.msg", settings, options, state, ui);
    EXPECT_EQ(ReadFile(dir / "reply.msg"), c.after) << c.name;
  }
}

// An encoded block is data: not a byte of it changes, whatever it spells.
TEST_F(ExpandTextMacrosTest, EncodedBlocksAreLeftAlone) {
  const std::string block = "WRENFLDBIN btw.txt\r\nbtw\r\nWRENFLDBIN 3\r\n";
  // One block that is closed and one that is still open when the file ends. The line between them
  // is expanded again, which shows that the closing line ends the block; after the second opening
  // line everything up to the end of the file counts as block.
  WriteFile(dir / "reply.msg", "btw\r\n" + block + "btw\r\nWRENFLDBIN btw.cut\r\nbtw\r\n");
  ExpandTextMacros("reply.msg", settings, options, state, ui);
  EXPECT_EQ(ReadFile(dir / "reply.msg"), "by the way\r\n" + block + "by the way\r\nWRENFLDBIN btw.cut\r\nbtw\r\n");
}

// The values are inside text (code page 437 and stand-in pairs); the message keeps its own set.
TEST_F(ExpandTextMacrosTest, ValuesAreWrittenInTheMessagesSet) {
  const std::string dash = ToInside("\xE2\x80\x94", Charset::kUtf8, state.standIns);
  settings.textMacros = {{"CAFE", "caf\x82 " + dash}};
  struct Case {
    const char* name;
    Charset reply;
    std::string before, after;
    int unwritable;
  };
  // Code page 437 has no such dash, so "-" is written in its place and counted once as unwritable;
  // the accented letter exists there and stays 82h.
  const Case cases[] = {
      {"UTF-8", Charset::kUtf8, "Gr\xC3\xBC\xC3\x9F: cafe\n", "Gr\xC3\xBC\xC3\x9F: caf\xC3\xA9 \xE2\x80\x94\n", 0},
      {"code page 437", Charset::kCp437, "Gr\x81\xE1: cafe\n", "Gr\x81\xE1: caf\x82 -\n", 1},
      {"a line without a macro keeps its bytes", Charset::kUtf8, "caf\xC3\xA9\n", "caf\xC3\xA9\n", 0},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "reply.msg", c.before);
    state.replyCharset = c.reply;
    // The count lives in the shared state, so the 1 from the code page case would carry over into
    // the next.
    state.unwritable = 0;
    ExpandTextMacros("reply.msg", settings, options, state, ui);
    EXPECT_EQ(ReadFile(dir / "reply.msg"), c.after) << c.name;
    EXPECT_EQ(state.unwritable, c.unwritable) << c.name;
  }
}

TEST_F(ExpandTextMacrosTest, QuietModeWritesTheConsoleText) {
  FakeUi quiet(true);
  WriteFile(dir / "reply.msg", "btw\r\n");
  ExpandTextMacros("reply.msg", settings, options, state, quiet);
  // In quiet mode the notice's console text is written, not its padded dialog text, and nothing
  // else goes to the console.
  EXPECT_EQ(quiet.consoleLines, std::vector<std::string>{"Checking for macros."});
}

// These only read, if that: the file seam sees no call that could change a file.
TEST_F(ExpandTextMacrosTest, StepsThatDoNothing) {
  const std::string original = "btw\r\n";
  struct Case {
    const char* name;
    bool noMacros, importMode;
  };
  const Case cases[] = {{"no macros", true, false}, {"import mode", false, true}};
  for (const Case& c : cases) {
    WriteFile(dir / "reply.msg", original);
    // A copy, so that clearing the macros for one case leaves the fixture's macro in place for the
    // import mode case, where the flag alone must stop the pass.
    Settings s = settings;
    if (c.noMacros) s.textMacros.clear();
    RunOptions o;
    o.importMode = c.importMode;
    FakeUi quietUi;
    const testing::FileCalls calls =
        testing::RecordFileCalls([&] { ExpandTextMacros("reply.msg", s, o, state, quietUi); });
    EXPECT_FALSE(testing::ChangesAnyFile(calls)) << c.name;
    EXPECT_EQ(ReadFile(dir / "reply.msg"), original) << c.name;
    EXPECT_TRUE(quietUi.events.empty()) << c.name;
  }
}

TEST_F(ExpandTextMacrosTest, MissingMessageIsSkippedWithoutAWord) {
  ExpandTextMacros("missing.msg", settings, options, state, ui);
  // The notice opens before the message does, so it is seen and closed again. The cursor is hidden
  // only at the end of a full pass, which is why that event is absent.
  EXPECT_EQ(ui.events, (std::vector<std::string>{"notice:     Checking for macros...    ", "close-notice"}));
  EXPECT_EQ(testing::ListNames(dir.path()), "");
}

TEST_F(ExpandTextMacrosTest, NoRoomForTheNewCopyLeavesTheMessage) {
  WriteFile(dir / "reply.msg", "btw\r\n");
  int opens = 0;
  // The first open is the message being read; failing from the second on hits the new copy, so the
  // pass takes its "cannot write" branch. Other operations are not counted, because the counter
  // stands behind the test for kOpen.
  files::SetFaultHook([&](files::Operation op) { return op == files::Operation::kOpen && ++opens >= 2; });
  ExpandTextMacros("reply.msg", settings, options, state, ui);
  EXPECT_EQ(ReadFile(dir / "reply.msg"), "btw\r\n");
  EXPECT_EQ(ui.errors, std::vector<std::string>{"Cannot write reply.msg ! Skipped text macros."});
}

TEST_F(ExpandTextMacrosTest, AFailureAtAnyFileStepLeavesTheMessageWhole) {
  const std::string before = "btw\r\n", after = "by the way\r\n";
  WriteFile(dir / "reply.msg", before);
  // A run without faults, recorded to learn how many file operations a pass makes; that number
  // sets the range of the fault patterns below.
  const testing::FileCalls clean =
      testing::RecordFileCalls([&] { ExpandTextMacros("reply.msg", settings, options, state, ui); });
  const int operations = static_cast<int>(clean.size());
  // An assertion that stops the test, since the loop tells success from failure by comparing with
  // `after`.
  ASSERT_EQ(ReadFile(dir / "reply.msg"), after);
  // The reply changes only through a rename onto it, never by writing it in place.
  EXPECT_TRUE(testing::RenamedOnto(clean, dir / "reply.msg"));
  EXPECT_FALSE(testing::OpenedForWriting(clean, dir / "reply.msg"));
  // Counts the patterns that raised an error. Without it the loop would also pass if no fault ever
  // got as far as the catch.
  int runtimeErrors = 0;
  for (const testing::FaultPattern& pattern : testing::FaultPatterns(operations)) {
    WriteFile(dir / "reply.msg", before);
    FakeUi stepUi;
    bool raised = false;
    {
      // Armed only inside this block, so the checks after it read the directory and the file
      // without failures. The call log belongs to the armed fault and therefore has to be checked
      // before the block ends.
      auto fault = pattern.arm();
      try {
        // Only RuntimeError is caught; an exception of another type fails the test.
        ExpandTextMacros("reply.msg", settings, options, state, stepUi);
      } catch (const RuntimeError&) {
        raised = true;
      }
      EXPECT_FALSE(testing::OpenedForWriting(fault->calls(), dir / "reply.msg")) << pattern.name;
    }
    EXPECT_EQ(testing::ListNames(dir.path()), "reply.msg") << pattern.name << ": no work file is left";
    const std::string now = ReadFile(dir / "reply.msg");
    // Either the old text or the complete new one; a file cut short or half expanded equals
    // neither.
    EXPECT_TRUE(now == before || now == after) << pattern.name << " left: " << now;
    // Skipped: quietly when the reply could not be read, with the reply's name when it could not be rewritten.
    if (now == before && !raised) {
      EXPECT_TRUE(stepUi.errors.empty() ||
                  stepUi.errors == std::vector<std::string>{"Cannot write reply.msg ! Skipped text macros."})
          << pattern.name;
    }
    EXPECT_EQ(testing::ListNames(dir.path()), "reply.msg") << pattern.name;
    runtimeErrors += raised;
  }
  EXPECT_GT(runtimeErrors, 0) << "a failed write or rename is not passed over in silence";
}

}  // namespace
}  // namespace wrf
