// The converter's names, question, conversion and error texts, run in a temporary directory.
#include "tools/cookconv/cookie_converter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/exit.h"
#include "platform/files.h"
#include "testing/file_faults.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::FileExists;
using wrf::testing::ListNames;
using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// Runs the whole converter in-process on small files in a temporary directory and compares both
// the exact console text and the bytes left on disk. Convert feeds scripted keys to the program
// and returns what it printed, so one string shows the question, the echoed key and the report or
// error. The arguments are relative names looked up in the temporary directory, so a test must set
// up its TempDir before it calls Convert. The exit status is not looked at; failures are told
// apart by their text and by which files remain.
const std::string kBanner = "\nCookies to Wrenfold taglines convertor. V1.58, 1994\n\n";

std::string Convert(const std::vector<std::string>& arguments, std::string_view keys = "") {
  CapturedConsole console;
  ScriptedInput input(keys);
  try {
    RunCookieConverter(arguments, console, input);
  } catch (const ProgramExit&) {
    // The mark separates runs that leave by ProgramExit, such as Q at the question, from those
    // that print an error and return normally.
    return console.text() + "<end>";
  }
  return console.text();
}

// One name, or three, make sense only as fortune files; a missing name is not one.
TEST(RunCookieConverter, UsageUnlessAConversion) {
  // None of these names exists in the empty directory, so "a" cannot count as a fortune file, and
  // "-f" alone names no input. Two plain names are left out because they ask for a cookie
  // conversion.
  const std::vector<std::vector<std::string>> argumentLists = {{}, {"a"}, {"a", "b", "c"}, {"-f"}};
  for (const auto& arguments : argumentLists) {
    TempDir dir;
    EXPECT_EQ(Convert(arguments), kBanner +
                                      "Usage: COOKCONV input[.cke] output[.tag]\n"
                                      "       COOKCONV [-f] fortune-file-or-directory... [output.tag]\n\n")
        << arguments.size();
    EXPECT_EQ(ListNames(dir.path()), "") << arguments.size();
  }
}

// Fortune files, found by their "%" lines or named by -f, one or several, a name derived or given.
TEST(RunCookieConverter, FortuneFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string output;
    std::string taglines;
    std::string report;
  };
  // The line count runs over all inputs and includes the "%" lines: Jokes.u8 gives 4 and puns 2,
  // hence 6. Fortune conversions keep a given output name as typed and derive jokes.tag in lower
  // case, while a cookie conversion turns "out" into OUT.TAG.
  const Case cases[] = {
      {"one file, the name derived",
       {"Jokes.u8"},
       "jokes.tag",
       "<COOKIE>J1.\r\n<COOKIE>J2.\r\n",
       "Jokes.u8 was converted to jokes.tag.\n4 line(s) were read.\n\n"},
      {"two files and a name",
       {"Jokes.u8", "puns", "all.tag"},
       "all.tag",
       "<COOKIE>J1.\r\n<COOKIE>J2.\r\n<COOKIE>P1.\r\n",
       "Jokes.u8 was converted to all.tag.\npuns was converted to all.tag.\n6 line(s) were read.\n\n"},
      {"a file that is not one, named by -f",
       {"-f", "plain", "out.tag"},
       "out.tag",
       "<COOKIE>Plain.\r\n",
       "plain was converted to out.tag.\n1 line(s) were read.\n\n"},
      {"a cookie file stays a cookie file",
       {"plain.cke", "out"},
       "OUT.TAG",
       "<COOKIE>Plain.\r\n",
       "plain.cke was converted to OUT.TAG.\n1 line(s) were read.\n\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "Jokes.u8", "J1.\n%\nJ2.\n%\n");
    WriteFile(dir / "puns", "P1.\n%\n");
    WriteFile(dir / "plain", "Plain.\n");
    WriteFile(dir / "plain.cke", "Plain.\n");
    EXPECT_EQ(Convert(c.arguments), kBanner + c.report) << c.name;
    EXPECT_EQ(ReadFile(dir / c.output), c.taglines) << c.name;
  }
}

TEST(RunCookieConverter, ConvertsEveryCookie) {
  struct Case {
    const char* name;
    std::string cookies;
    std::string taglines;
    int lines;
  };
  // Empty lines count as read, and so does a last line without an end: One, two, two empty lines,
  // Three and four make 6. A line holding one blank is not empty, so it joins the cookie instead
  // of ending it.
  const std::vector<Case> cases = {
      {"two cookies, blank run, no final empty line", "One\r\ntwo\r\n\r\n\r\nThree\r\nfour",
       "<COOKIE>One<>two\r\n<COOKIE>Three<>four\r\n", 6},
      {"LF file and a final empty line", "a\nb\nc\n\n", "<COOKIE>a<>b<>c\r\n", 4},
      {"only empty lines", "\r\n\r\n", "", 2},
      {"empty file", "", "", 0},
      {"blanks make a line", "x\r\n \r\ny\r\n", "<COOKIE>x<> <>y\r\n", 3},
  };
  for (const Case& c : cases) {
    // Each case needs its own directory: a TAGS.TAG left by the case before would bring up the
    // overwrite question, and with no keys the run would abort.
    TempDir dir;
    // The file is written in lower case but reported as QUOTES.CKE, so the case passes only if the
    // input is found whatever the case of its name.
    WriteFile(dir / "quotes.cke", c.cookies);
    EXPECT_EQ(Convert({"quotes", "tags"}),
              kBanner + "QUOTES.CKE was converted to TAGS.TAG.\n" + std::to_string(c.lines) + " line(s) were read.\n\n")
        << c.name;
    EXPECT_EQ(ReadFile(dir / "TAGS.TAG"), c.taglines) << c.name;
  }
}

TEST(RunCookieConverter, ExistingOutputQuestion) {
  const std::string question = "\nTAGS.TAG already exists! [O]verwrite [A]ppend [Q]uit ? ";
  const std::string done = "QUOTES.CKE was converted to TAGS.TAG.\n1 line(s) were read.\n\n";
  struct Case {
    const char* name;
    std::string old;
    const char* keys;
    std::string console;
    std::string taglines;
  };
  // The accepted key is echoed in upper case, and ignored keys leave no trace. Appending first
  // completes an unfinished last line, then follows the line end already in use: "Old\n" gets LF,
  // while "Old" without any end gets CR LF. Running out of input aborts like Q, but without an
  // echo.
  const std::vector<Case> cases = {
      {"overwrite", "Old\r\n", "o", question + "O\n" + done, "<COOKIE>New\r\n"},
      {"append", "Old\r\n", "A", question + "A\n" + done, "Old\r\n<COOKIE>New\r\n"},
      {"append after a line without end", "Old", "a", question + "A\n" + done, "Old\r\n<COOKIE>New\r\n"},
      {"append keeps LF lines", "Old\n", "a", question + "A\n" + done, "Old\n<COOKIE>New\n"},
      {"other keys ignored", "Old\r\n", "x\n?O", question + "O\n" + done, "<COOKIE>New\r\n"},
      {"quit", "Old\r\n", "q", question + "Q\nAborted.\n<end>", "Old\r\n"},
      {"input ends", "Old\r\n", "", question + "\nAborted.\n<end>", "Old\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "QUOTES.CKE", "New\r\n");
    WriteFile(dir / "TAGS.TAG", c.old);
    EXPECT_EQ(Convert({"quotes", "tags"}, c.keys), kBanner + c.console) << c.name;
    EXPECT_EQ(ReadFile(dir / "TAGS.TAG"), c.taglines) << c.name;
    // The listing also proves that no working file stays behind, whether the run finished or was
    // aborted.
    EXPECT_EQ(ListNames(dir.path()), "QUOTES.CKE TAGS.TAG") << c.name;
  }
}

TEST(RunCookieConverter, ErrorTexts) {
  TempDir dir;
  // A directory under the expected name exists but cannot be opened as a file, which gives an open
  // error for the input and a write error for the output.
  std::filesystem::create_directory(dir / "FOLDER.CKE");
  std::filesystem::create_directory(dir / "BUSY.TAG");
  WriteFile(dir / "Q.CKE", "x\r\n");
  WriteFile(dir / "KEEP.TAG", "Old\r\n");
  struct Case {
    std::vector<std::string> arguments;
    const char* keys;
    std::string console;
  };
  // KEEP.TAG exists, yet the first case expects no question: a missing input must be reported
  // before the output is asked about.
  const std::vector<Case> cases = {
      {{"missing", "keep"}, "", " Error: Cannot open MISSING.CKE\n\n"},
      {{"folder", "new"}, "", " Error: Cannot open FOLDER.CKE\n\n"},
      {{"q", "busy"},
       "o",
       "\nBUSY.TAG already exists! [O]verwrite [A]ppend [Q]uit ? O\n Error: Cannot write BUSY.TAG\n\n"},
      {{"q", "busy"},
       "a",
       "\nBUSY.TAG already exists! [O]verwrite [A]ppend [Q]uit ? A\n Error: Cannot write BUSY.TAG\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.arguments, c.keys), kBanner + c.console) << c.arguments[0];
  EXPECT_EQ(ReadFile(dir / "KEEP.TAG"), "Old\r\n");
  EXPECT_FALSE(FileExists(dir / "NEW.TAG"));
}

TEST(RunCookieConverter, UnreadableInputAndUnwritableDirectory) {
  TempDir dir;
  WriteFile(dir / "LOCKED.CKE", "x\r\n");
  {
    // This denial ends with the block, because the second half needs a readable LOCKED.CKE to get
    // as far as the write error.
    testing::DeniedAccess denied(dir / "LOCKED.CKE", testing::Denial::kUnreadable);
    EXPECT_EQ(Convert({"locked", "t"}), kBanner + " Error: Cannot open LOCKED.CKE\n\n");
  }
  testing::DeniedAccess denied(dir.path(), testing::Denial::kReadOnlyDirectory);
  EXPECT_EQ(Convert({"locked", "t"}), kBanner + " Error: Cannot write T.TAG\n\n");
}

TEST(RunCookieConverter, FailedCloseIsReportedAndChangesNothing) {
  TempDir dir;
  WriteFile(dir / "Q.CKE", "x\r\n");
  WriteFile(dir / "T.TAG", "Old\r\n");
  // Only the rename fails, so reading and writing succeed and the error comes at the last step,
  // when the finished output would replace T.TAG.
  files::SetFaultHook([](files::Operation op) { return op == files::Operation::kRename; });
  std::string console = Convert({"q", "t"}, "o");
  // The hook is set globally, not per run, so it is removed before the checks and cannot reach
  // later tests.
  files::SetFaultHook(nullptr);
  EXPECT_TRUE(console.ends_with("O\n Error: Cannot close T.TAG\n\n")) << console;
  EXPECT_EQ(ReadFile(dir / "T.TAG"), "Old\r\n");
  EXPECT_EQ(ListNames(dir.path()), "Q.CKE T.TAG");
}

}  // namespace
}  // namespace wrf
