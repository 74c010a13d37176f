// The conditions of script IF lines: operands, comparisons, "|" and "&" in parentheses, and the script's error end.
#include "steps/script_expression.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "testing/fake_ui.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::FakeUi;
using testing::TempDir;
using testing::WriteFile;

// Checks how the condition of an IF line becomes true, false or a script error, from single
// operands up to nested parentheses. Tables of these rows go through ExpectRows to Outcome, which
// folds a result or an error message into one string, so that both kinds stand side by side in a
// table. The fixture fixes the user, the echo, the clock and a message on disk, and the expected
// values depend on these. Operand resolution, the time and date helpers and ScriptError are also
// called directly, with the same context where they take one.
struct Row {
  std::string condition;  // after "IF "
  std::string outcome;    // "true", "false" or the error message
};

// The context is built from the other members and sees later changes to them, so a test may move
// the clock or change a setting between two evaluations. It must stay declared after everything it
// is built from, because members are initialized in order of declaration.
class ScriptExpressionTest : public ::testing::Test {
 protected:
  // Leaves the receiver, the subject and the message's time and date unset, which is what the rows
  // with empty operands rely on. The message file is set as a relative name but written below the
  // temporary directory, so the keyword rows need relative names to resolve there.
  ScriptExpressionTest() {
    settings_.userName = "Robin Tester";
    settings_.signatureFile = "robin.sig";
    settings_.quoteFile = "Q.HDR";
    options_.messageFile = "mail/Reply.Msg";
    options_.echoId = "FIDO.CHAT";
    info_.fromName = "Alex";
    At(21, 30);
    std::filesystem::create_directory(dir_ / "mail");
    WriteFile(dir_ / "mail/Reply.Msg", "Hello Robin,\r\nthe Old Car broke down again.\r\n");
  }

  // The default date is 22-12-26 in the script's day-month-year form; tests that change only the
  // time keep it.
  void At(int hour, int minute, int day = 22, int month = 12, int year = 2026) {
    clock_.Set({.year = year, .month = month, .day = day, .hour = hour, .minute = minute});
  }

  // The IF line's condition evaluated: "true", "false" or the script error's message.
  std::string Outcome(const std::string& condition) {
    // Rows of one table share the fake UI, so an old message must not pass for this row's.
    ui_.errors.clear();
    try {
      return EvaluateCondition("IF " + condition, context_) ? "true" : "false";
    } catch (const ProgramExit&) {
      // An exit without a message gets its own text, because back() on an empty vector is
      // undefined.
      return ui_.errors.empty() ? "no message" : ui_.errors.back();
    }
  }

  void ExpectRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) EXPECT_EQ(Outcome(row.condition), row.outcome) << "IF " << row.condition;
  }

  // The default of 7 is the line number that context_ is built with; change both together.
  static std::string Error(std::string_view text, int line = 7) {
    return "Script Error in line " + std::to_string(line) + ": " + std::string(text);
  }

  TempDir dir_;
  Settings settings_;
  RunOptions options_;
  MessageInfo info_;
  FakeUi ui_;
  FakeClock clock_;
  CapturedConsole console_;
  StandIns standIns_;
  ScriptContext context_{settings_, options_, info_, ui_, clock_, console_, standIns_, 7};
};

// The kind comes from the operand's name or shape, not from its value: MSGTIME is a time even
// while empty, and AB:CD is one because of its colon. Quotes win over both, so a quoted KEYWORD or
// MSGFILE resolves to plain text.
TEST_F(ScriptExpressionTest, OperandsResolveToTheirValueAndKind) {
  struct Case {
    std::string operand;  // as the comparison hands it over: upper case
    std::string value;
    OperandKind kind;
  };
  const Case cases[] = {
      {"CURTIME", "21:30", OperandKind::kTime},
      {"CURDATE", "22-12-26", OperandKind::kDate},
      {"USERNAME", "Robin Tester", OperandKind::kText},
      {"FROMNAME", "Alex", OperandKind::kText},
      {"TONAME", "", OperandKind::kText},
      {"SUBJECT", "", OperandKind::kText},
      {"MSGTIME", "", OperandKind::kTime},
      {"MSGDATE", "", OperandKind::kDate},
      {"ECHOID", "FIDO.CHAT", OperandKind::kText},
      {"MSGFILE", "mail/Reply.Msg", OperandKind::kFile},
      {"SIGNFILE", "robin.sig", OperandKind::kText},
      {"QUOTEFILE", "Q.HDR", OperandKind::kText},
      {"KEYWORD", "KEYWORD", OperandKind::kKeyword},
      {"\"A B\"", "A B", OperandKind::kText},
      {"\"KEYWORD\"", "KEYWORD", OperandKind::kText},
      {"\"MSGFILE\"", "MSGFILE", OperandKind::kText},
      {"\"OPEN", "OPE", OperandKind::kText},  // the last byte goes, whatever it is
      {"\"", "", OperandKind::kText},
      {"\"\"", "", OperandKind::kText},
      {"01-02-03", "01-02-03", OperandKind::kDate},
      {"XX-YY-ZZ", "XX-YY-ZZ", OperandKind::kDate},
      {"07:45", "07:45", OperandKind::kTime},
      {"AB:CD", "AB:CD", OperandKind::kTime},
  };
  for (const Case& c : cases) {
    Operand operand = ResolveOperand(c.operand, context_);
    EXPECT_EQ(operand.value, c.value) << c.operand;
    EXPECT_EQ(operand.kind, c.kind) << c.operand;
  }
}

// Near misses of the accepted forms. "1-02-034" has the eight characters of a date, but its dashes
// stand one place too early; "07:455" is one character too long. "CURTIME " shows that a name must
// match exactly, since blanks are not removed at this level.
TEST_F(ScriptExpressionTest, AnythingElseIsAnInvalidToken) {
  for (std::string operand : {"", "ROBIN", "CURTIME ", "1-02-034", "01-02-3", "7:45", "07:455", "07-45", "\x01"}) {
    EXPECT_THROW(ResolveOperand(operand, context_), ProgramExit) << operand;
    // An assertion that stops the test, since the next line reads the last element.
    ASSERT_FALSE(ui_.errors.empty());
    EXPECT_EQ(ui_.errors.back(), Error("Invalid IF/ELSE token!")) << operand;
  }
}

// For texts, > and < are strict, unlike for times and dates: equal texts are neither greater nor
// less. The byte 0x81 is 129 and sorts after "Z", which is 90; as a signed char it would be
// negative and sort before it. In the last row the split falls on the "=" inside the first quotes,
// which leaves B"="A=B" as the right operand, and that is no token.
TEST_F(ScriptExpressionTest, TextComparisons) {
  ExpectRows({
      {"USERNAME=\"robin tester\"", "true"},  // both sides upper-cased
      {"USERNAME=\"Robin\"", "false"},
      {"USERNAME!\"robin\"", "true"},
      {"USERNAME!\"ROBIN TESTER\"", "false"},
      {"USERNAME>\"ROBIN\"", "true"},  // the longer text after a common prefix
      {"USERNAME<\"ROBIN\"", "false"},
      {"\"ROBIN\"<USERNAME", "true"},
      {"\"ABC\">\"ABD\"", "false"},
      {"\"ABC\"<\"ABD\"", "true"},
      {"\"ABC\">\"ABC\"", "false"},
      {"\"\x81\">\"Z\"", "true"},  // bytes compare as unsigned
      {"ECHOID=\"fido.chat\"", "true"},
      {"SIGNFILE=\"ROBIN.SIG\"", "true"},
      {"QUOTEFILE!\"q.hdr\"", "false"},
      {"TONAME=\"\"", "true"},
      {"SUBJECT!\"\"", "false"},
      {"USERNAME=ROBIN", Error("Invalid IF/ELSE token!")},
      {"\"A=B\"=\"A=B\"", Error("Invalid IF/ELSE token!")},  // the first operator splits
  });
}

// At 21:30 both CURTIME>21:30 and CURTIME<21:30 hold, since each includes equality. 9:59 lacks the
// leading zero and so is no time at all. The empty MSGTIME reads as 0:00, which is why it is at or
// before 00:00.
TEST_F(ScriptExpressionTest, TimeComparisonsMeanAtOrAfterAndAtOrBefore) {
  ExpectRows({
      {"CURTIME=21:30", "true"},
      {"CURTIME!21:30", "false"},
      {"CURTIME>21:30", "true"},
      {"CURTIME<21:30", "true"},
      {"CURTIME>21:31", "false"},
      {"CURTIME<21:29", "false"},
      {"CURTIME>09:59", "true"},
      {"CURTIME<22:00", "true"},
      {"10:00>9:59", Error("Invalid IF/ELSE token!")},
      {"MSGTIME=10:00", "false"},  // not filled while the script runs
      {"MSGTIME<00:00", "true"},
  });
}

TEST_F(ScriptExpressionTest, EveningToMorningIncludesBothEnds) {
  // A span across midnight needs "|", as no single time is both after 18:00 and before 06:00. At
  // 06:00 the second half still holds through equality; at 06:01 both halves fail.
  const std::string evening = "(CURTIME>18:00)|(CURTIME<06:00)";
  struct Case {
    int hour, minute;
    bool inside;
  };
  const Case cases[] = {{17, 59, false}, {18, 0, true}, {21, 30, true}, {23, 59, true}, {0, 0, true},
                        {5, 59, true},   {6, 0, true},  {6, 1, false},  {12, 0, false}};
  for (const Case& c : cases) {
    // Only the clock moves; the condition is evaluated anew through the same context.
    At(c.hour, c.minute);
    EXPECT_EQ(Outcome(evening), c.inside ? "true" : "false") << c.hour << ":" << c.minute;
  }
}

// The fields are weighed from right to left. Against 01-01-27 the year decides, 26 before 27,
// although day 22 and month 12 are the larger ones; against 31-11-26 the years are equal and month
// 12 beats 11.
TEST_F(ScriptExpressionTest, DateComparisonsGoYearMonthDay) {
  ExpectRows({
      {"CURDATE=22-12-26", "true"},
      {"CURDATE!22-12-26", "false"},
      {"CURDATE>22-12-26", "true"},
      {"CURDATE<22-12-26", "true"},
      {"CURDATE<01-01-27", "true"},  // a later year wins over day and month
      {"CURDATE>31-11-26", "true"},  // a later month wins over the day
      {"CURDATE>23-12-26", "false"},
      {"CURDATE<21-12-26", "false"},
      {"01-01-00<31-12-99", "true"},  // two-digit years: 00 before 99
      {"MSGDATE=22-12-26", "false"},
  });
}

TEST_F(ScriptExpressionTest, TimeAndDateFields) {
  struct Case {
    std::string a, b;
    bool timeAtOrAfter;
  };
  // With 24 in b read as 0, "24:30" means 0:30: 23:00 is after it and 00:10 is before it. "$A:00"
  // reads as 10:00 and so comes after 09:59.
  const Case times[] = {
      {"00:00", "24:00", true},  // 24 in b counts as 0
      {"24:00", "00:00", true},  {"23:00", "24:30", true},
      {"00:10", "24:30", false}, {"xx:yy", "00:00", true},  // no number reads as 0
      {"", "00:01", false},      {"12:30:59", "12:30", true},
      {"$A:00", "09:59", true},  // "$" and hexadecimal digits are a number
  };
  for (const Case& c : times) EXPECT_EQ(TimeAtOrAfter(c.a, c.b), c.timeAtOrAfter) << c.a << " vs " << c.b;
  // Equality counts as on or after. An empty date comes before 01-01-00, and text behind a
  // complete date does no harm.
  EXPECT_TRUE(DateOnOrAfter("05-03-94", "05-03-94"));
  EXPECT_TRUE(DateOnOrAfter("01-01-95", "31-12-94"));
  EXPECT_FALSE(DateOnOrAfter("31-12-94", "01-01-95"));
  EXPECT_TRUE(DateOnOrAfter("01-02-94", "31-01-94"));
  EXPECT_FALSE(DateOnOrAfter("", "01-01-00"));
  EXPECT_TRUE(DateOnOrAfter("01-01-00 and more", "01-01-00"));
}

TEST_F(ScriptExpressionTest, MessageFileComparesNameAndExtensionAsWildcards) {
  ExpectRows({
      {"MSGFILE=\"*.msg\"", "true"},
      {"MSGFILE!\"*.msg\"", "false"},
      {"MSGFILE=\"*.TXT\"", "false"},
      {"MSGFILE!\"*.TXT\"", "true"},
      {"MSGFILE=\"R?PLY.*\"", "true"},
      {"MSGFILE=\"OTHER/DIR/REPLY.MSG\"", "true"},  // directories play no part
      {"\"REPLY.MSG\"=MSGFILE", "true"},
      {"MSGFILE>\"MAIL\"", "true"},  // ordering compares the whole texts
      {"MSGFILE<\"MAIL\"", "false"},
      {"MSGFILE=ECHOID", "false"},  // any operand becomes a file name
      {"\"MSGFILE\"=\"MSGFILE\"", "true"},
  });
}

// The other operand is a comma-separated list, and one item found in the message, in any case, is
// enough for =. "!" negates the whole result, so it holds only when no item is found. Blanks
// inside an item count: "old car" is in the message, "oldcar" is not.
TEST_F(ScriptExpressionTest, KeywordListsSearchTheMessage) {
  ExpectRows({
      {"KEYWORD=\"old car\"", "true"},
      {"KEYWORD=\"oldcar\"", "false"},
      {"KEYWORD=\"boat,old car\"", "true"},
      {"KEYWORD=\"boat,train\"", "false"},
      {"KEYWORD!\"boat,train\"", "true"},
      {"KEYWORD!\"ROBIN\"", "false"},
      {"\"broke down\"=KEYWORD", "true"},
      {"KEYWORD=old car", Error("Invalid IF/ELSE token!")},  // blanks outside quotes go: OLDCAR, no token
      {"KEYWORD=\",,\"", "false"},                           // empty items never match
      {"KEYWORD=\"robin,\"", "true"},
      {"KEYWORD=USERNAME", "false"},  // "Robin Tester" is not in the message
      {"KEYWORD=FROMNAME", "false"},
      {"KEYWORD=\"KEYWORD\"", "false"},
      {"\"KEYWORD\"=\"hello\"", "true"},  // a quoted KEYWORD turns it into a keyword comparison
      {"KEYWORD>\"X\"", Error("KEYWORD cannot be used with > or <")},
      {"KEYWORD<\"X\"", Error("KEYWORD cannot be used with > or <")},
  });
  // Comes after the table, whose USERNAME row needs the full name. The shorter name is found in
  // "Hello Robin,".
  settings_.userName = "robin";
  EXPECT_EQ(Outcome("KEYWORD=USERNAME"), "true");
}

// In import mode the search gives false without an error, although no file of the name NUL was
// written here, and "!" turns that into true. Outside import mode a message file that cannot be
// opened ends the script instead of counting as not found.
TEST_F(ScriptExpressionTest, KeywordsAreFalseInImportModeAndNeedTheMessage) {
  options_.importMode = true;
  options_.messageFile = "NUL";
  EXPECT_EQ(Outcome("KEYWORD=\"hello\""), "false");
  EXPECT_EQ(Outcome("KEYWORD!\"hello\""), "true");
  options_.importMode = false;
  options_.messageFile = "GONE.MSG";
  EXPECT_EQ(Outcome("KEYWORD=\"hello\""), Error("Cannot open message file!"));
}

// A quoted time is text, so it cannot be compared with CURTIME but can with another quoted one.
// MSGFILE is the exception: it turns the other side into a file name, and the comparison is merely
// false.
TEST_F(ScriptExpressionTest, KindsMustAgree) {
  ExpectRows({
      {"CURTIME=\"21:30\"", Error("Operand mismatches.")},
      {"CURTIME=22-12-26", Error("Operand mismatches.")},
      {"CURDATE>21:30", Error("Operand mismatches.")},
      {"USERNAME=MSGTIME", Error("Operand mismatches.")},
      {"\"21:30\"=\"21:30\"", "true"},
      {"MSGFILE=CURTIME", "false"},  // MSGFILE makes both file names
  });
}

// The first group is evaluated, then everything right of the connective as one condition. That
// makes X & (true | true) false, where reading from the left would give true. NOSUCH=1 is an
// invalid token, so the rows with it show whether the right part was reached. Without a closing
// ")" at the end the text splits at its first operator, which leaves "(ECHOID" as an operand.
TEST_F(ScriptExpressionTest, ConnectivesAndParentheses) {
  ExpectRows({
      {"(USERNAME=\"ROBIN TESTER\")", "true"},
      {"((((USERNAME=\"ROBIN TESTER\"))))", "true"},
      {"(CURTIME>21:00)&(CURTIME<22:00)", "true"},
      {"(CURTIME>21:00)&(CURTIME<21:15)", "false"},
      {"(CURTIME>22:00)|(CURTIME<21:15)", "false"},
      {"(CURTIME>22:00)|(CURTIME<22:00)", "true"},
      {"(ECHOID=\"X\")|(ECHOID=\"Y\")|(ECHOID=\"FIDO.CHAT\")", "true"},
      // Grouping to the right, no precedence: true | (false & false).
      {"(ECHOID=\"FIDO.CHAT\")|(ECHOID=\"X\")&(ECHOID=\"Y\")", "true"},
      // false & (true | true).
      {"(ECHOID=\"X\")&(ECHOID=\"FIDO.CHAT\")|(ECHOID=\"FIDO.CHAT\")", "false"},
      {"((ECHOID=\"X\")|(ECHOID=\"FIDO.CHAT\"))&(USERNAME!\"\")", "true"},
      // The right part is evaluated only when needed.
      {"(ECHOID=\"FIDO.CHAT\")|(NOSUCH=1)", "true"},
      {"(ECHOID=\"X\")&(NOSUCH=1)", "false"},
      {"(ECHOID=\"X\")|(NOSUCH=1)", Error("Invalid IF/ELSE token!")},
      // A condition that does not end with ")" is one comparison.
      {"(ECHOID=\"X\")|ECHOID=\"Y\"", Error("Invalid IF/ELSE token!")},
      {"(ECHOID=\"X\"", Error("Invalid IF/ELSE token!")},
  });
}

TEST_F(ScriptExpressionTest, MalformedSentences) {
  const std::string bad = Error("Error in IF sentence!");
  // The deepest nesting that still evaluates; the row with one more pair around the same
  // comparison is an error.
  const std::string deepest(kExpressionDepthMax, '(');
  ExpectRows({
      {"(ECHOID=\"X\")(ECHOID=\"Y\")", bad},  // "(" is no connective
      {"((ECHOID=\"X\")", bad},               // never balances
      {"(ECHOID=\"X\"))", bad},               // closes at the next to last: then ")" is the connective
      {"(ECHOID=\"X\")+(ECHOID=\"Y\")", bad},
      {"", bad},  // no operator at all
      {"CURTIME", bad},
      {"()", bad},
      {deepest + "ECHOID=\"FIDO.CHAT\"" + std::string(kExpressionDepthMax, ')'), "true"},
      {deepest + "(ECHOID=\"FIDO.CHAT\")" + std::string(kExpressionDepthMax, ')'), bad},
      {std::string(300, '(') + std::string(300, ')'), bad},
  });
}

// "USER NAME" closes up to USERNAME, but the blank within the setting's value stays, so
// "RobinTester" differs from it.
TEST_F(ScriptExpressionTest, BlanksOutsideQuotesGo) {
  ExpectRows({
      {"  USER NAME = \"Robin Tester\"  ", "true"},
      {"USERNAME=\"RobinTester\"", "false"},
      {"( ECHOID = \"FIDO.CHAT\" ) | ( CURTIME > 25:00 )", "true"},
      {"KEYWORD = \"the  old car\"", "false"},  // two blanks inside the quotes stay two
      {"SUBJECT=\"\" ", "true"},
      {"(ECHOID=\"X\") | (ECHOID=\"FIDO.CHAT\")", "true"},
  });
}

TEST_F(ScriptExpressionTest, ScriptErrorsShowTheLineNumberAndEnd) {
  // The number is set directly in the context, so the message must take it from there.
  context_.scriptLineNumber = 255;
  EXPECT_THROW(ScriptError(context_, "Operand mismatches."), ProgramExit);
  // The order matters: the message is shown before the fatal end.
  EXPECT_EQ(ui_.events, (std::vector<std::string>{"error:Script Error in line 255: Operand mismatches.", "fatal"}));
}

}  // namespace
}  // namespace wrf
